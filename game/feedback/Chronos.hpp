#pragma once
// Runs a callback once after a delay, from anywhere: each wait is a frame task on a utility
// object that Chronos creates on first use.
#include <functional>

#include "engine/core/Component.hpp"

namespace game {

class Chronos : public engine::Behaviour {
 public:
  // After `delay` seconds of scaled time (stops while the time scale is 0).
  static void WaitOnSecond(std::function<void()> act, float delay);
  // After `delay` seconds of real time.
  static void WaitOnRealtimeSecond(std::function<void()> act, float delay);
  static Chronos* instance() { return instance_.Get(); }

  void OnCreate() override;

  // A new run of the runtime (each test builds its own) logs its first completion again.
  static void ResetForNewRuntime() { chronosInit = false; }

 private:
  static void EnsureUtility();
  static engine::Task Wait(std::function<void()> act, float delay, bool realTime);

  static inline engine::Ref<Chronos> instance_;
  static inline bool chronosInit = false;
};

}  // namespace game

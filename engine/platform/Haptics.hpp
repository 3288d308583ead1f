#pragma once
// The haptics plug-in stand-in: pattern and timed vibration with a global enable flag. Nothing
// vibrates unless the running platform is a phone and the flag is set. Every request is recorded
// ("Pattern" or "Timed", with the pattern, the duration in milliseconds and whether the device
// vibrated).
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "engine/platform/RecordedCalls.hpp"

namespace engine {

class Haptics {
 public:
  // LIGHT 1 = 50 ms, MEDIUM 2 = 100 ms, HEAVY 3 = 250 ms, anything else 100 ms.
  static void Pattern(int pattern);
  static void Timed(std::int64_t milliseconds);
  static bool Enabled() { return enabled_; }
  static void Enabled(bool enabled) { enabled_ = enabled; }
  static std::int64_t PatternMilliseconds(int pattern);
  // A device that vibrates on its own terms (the browser's navigator.vibrate): every enabled request
  // goes to it, on any platform, and is recorded as vibrated.
  static void Device(std::function<void(std::int64_t milliseconds)> device) { device_ = std::move(device); }

  static const std::deque<RecordedCall>& Calls() { return Recorded().Calls(); }
  static nlohmann::ordered_json CallsJson() { return Recorded().ToJson(); }

 private:
  static RecordedCalls& Recorded();
  // Whether a request of this length makes the device vibrate now.
  static bool Vibrates(std::int64_t milliseconds);
  static inline bool enabled_ = true;
  static inline std::function<void(std::int64_t)> device_;
};

}  // namespace engine

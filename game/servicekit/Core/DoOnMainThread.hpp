#pragma once
// Runs actions queued from any thread on the main thread, in the order they were queued. The queue
// is shared by every instance and drained each frame; a task queued while the drain runs (also by
// a running task) runs in the same frame.
#include <functional>
#include <mutex>
#include <queue>

#include "engine/core/Component.hpp"

namespace Velimoro::PylonKit::Core {

class DoOnMainThread : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  static void QueueOnMainThread(Action task);
  void Initial() {}

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  static inline std::queue<Action> tasks;
  static inline std::mutex tasksLock;
};

}  // namespace Velimoro::PylonKit::Core

#include "game/servicekit/Core/DoOnMainThread.hpp"

#include "engine/core/Runtime.hpp"

namespace Velimoro::PylonKit::Core {

void DoOnMainThread::QueueOnMainThread(Action task) {
  std::lock_guard lock(tasksLock);
  tasks.push(std::move(task));
}

void DoOnMainThread::OnFirstFrame() {
  GetObject()->GetRuntime()->DontDestroyOnLoad(GetObject());
}

void DoOnMainThread::OnFrame() {
  for (;;) {
    Action task;
    {
      std::lock_guard lock(tasksLock);
      if (tasks.empty()) return;
      task = std::move(tasks.front());
      tasks.pop();
    }
    // Outside the lock, so that the task may queue further tasks.
    task();
  }
}

}  // namespace Velimoro::PylonKit::Core

/*
 * Runs coroutines as frame tasks: a task runs at once up to its first wait, then sits in a list
 * until the frame loop reaches the matching phase. Each wait is stamped with the current value of
 * a counter and becomes ready only when that counter has moved on, so a task that waits again in a
 * pass is not resumed twice by it. Start and Resume both end in Settle, which frees a task that
 * has finished or been stopped. The scheduler's clocks and counters must be up to date before
 * tasks run.
 */
#include "engine/core/Task.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

void WaitAwaiter::await_suspend(Task::Handle awaiting) {
  // Start sets the root; without one there is nothing to resume later, so the coroutine just stays
  // suspended.
  TaskRoot* root = awaiting.promise().root;
  if (!root || !Runtime::HasCurrent()) {
    Log::Error("A frame task waited outside a running task; it will never resume");
    return;
  }
  TaskScheduler& scheduler = Runtime::Current().Tasks();
  WaitEntry entry;
  entry.kind = kind;
  entry.handle = awaiting;
  switch (kind) {
    case WaitKind::PHYSICS_STEP:
      entry.stamp = scheduler.physicsStep;
      break;
    case WaitKind::END_OF_FRAME:
      entry.stamp = scheduler.endOfFramePass;
      break;
    case WaitKind::SECONDS:
      entry.stamp = scheduler.frame;
      // Counts scaled time, so the wait stands still while timeScale is 0; REAL_SECONDS does not.
      entry.deadline = scheduler.scaledTime + seconds;
      break;
    case WaitKind::REAL_SECONDS:
      entry.stamp = scheduler.frame;
      entry.deadline = scheduler.realTime + seconds;
      break;
    case WaitKind::NEXT_FRAME:
    case WaitKind::UNTIL:
      entry.stamp = scheduler.frame;
      break;
  }
  entry.until = std::move(until);
  scheduler.Register(std::move(entry), root);
}

TaskScheduler::~TaskScheduler() {
  waits_.clear();
  // Roots still listed on behaviours are freed by their owners; anything left here goes now.
}

std::shared_ptr<TaskRoot> TaskScheduler::Start(Task task, Behaviour* owner) {
  if (!task.Valid()) return nullptr;
  auto root = std::make_shared<TaskRoot>();
  root->task = std::move(task);
  root->owner = owner;
  root->id = nextId_++;
  root->task.GetHandle().promise().root = root.get();
  // Both the promise's root and this listing must be in place before the first resume, because a
  // wait reached there looks the root up in roots_.
  roots_.push_back(root);
  root->running = true;
  root->task.GetHandle().resume();
  root->running = false;
  Settle(root);
  return root;
}

void TaskScheduler::Stop(const std::shared_ptr<TaskRoot>& root) {
  if (!root || root->stopped || root->finished) return;
  root->stopped = true;
  // A running coroutine's frame cannot be destroyed from inside it, so a task that stops itself is
  // only flagged here and settled once its resume returns.
  if (!root->running) Settle(root);
}

void TaskScheduler::Register(WaitEntry entry, TaskRoot* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == root; });
  if (!ENGINE_ASSERT(it != roots_.end(), "a waiting task belongs to a started root")) return;
  // Swaps the raw pointer for shared ownership, keeping the root alive as long as an entry names
  // it.
  entry.root = *it;
  waits_.push_back(std::move(entry));
}

void TaskScheduler::Settle(const std::shared_ptr<TaskRoot>& root) {
  bool done = root->task.Done();
  if (done && !root->stopped) {
    if (auto error = root->task.GetHandle() ? root->task.GetHandle().promise().error : nullptr) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Log::Error(std::string("A frame task failed: ") + e.what());
      } catch (...) {
        Log::Error("A frame task failed with an unknown exception");
      }
    }
  }
  // Merely suspended again: the task stays listed.
  if (!done && !root->stopped) return;
  root->finished = done;
  root->stopped = root->stopped || done;
  root->task = Task();  // frees the frame and every nested task inside it
  waits_.erase(
      std::remove_if(waits_.begin(), waits_.end(), [&](const WaitEntry& e) { return e.root == root; }),
      waits_.end());
  root->owner = nullptr;
  roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
}

void TaskScheduler::Resume(const WaitEntry& entry) {
  const auto& root = entry.root;
  // The condition tested just before may itself have stopped the task.
  if (root->stopped || root->finished) return;
  if (!ENGINE_ASSERT(!root->running, "a task is not resumed from inside itself")) return;
  root->running = true;
  std::coroutine_handle<> handle = entry.handle;  // resume() is not const everywhere
  handle.resume();
  root->running = false;
  Settle(root);
}

template <class Pred>
void TaskScheduler::ResumeWhere(Pred ready) {
  std::vector<WaitEntry> current;
  // Emptying waits_ first means resumed tasks can register new waits, and Settle can erase old
  // ones, without disturbing this loop. New waits are not tested in this pass.
  current.swap(waits_);
  std::vector<WaitEntry> kept;
  kept.reserve(current.size());
  for (auto& entry : current) {
    // Settle cannot reach entries moved out of waits_, so those of tasks stopped meanwhile are
    // dropped here, or in the next pass if already kept.
    if (entry.root->stopped || entry.root->finished) continue;
    if (ready(entry))
      Resume(entry);
    else
      kept.push_back(std::move(entry));
  }
  for (auto& entry : waits_) kept.push_back(std::move(entry));
  waits_.swap(kept);
}

void TaskScheduler::ResumePhysicsStep(std::uint64_t step) {
  // A wait made at count 7 resumes when Frame passes 8; waiting again then stamps 8 and holds
  // until 9.
  ResumeWhere([&](const WaitEntry& e) { return e.kind == WaitKind::PHYSICS_STEP && e.stamp < step; });
}

void TaskScheduler::ResumeFrame(std::uint64_t frameNumber, double scaled, double real) {
  constexpr double EPSILON = 1e-9;
  ResumeWhere([&](const WaitEntry& e) {
    // Even a wait of zero seconds lasts until the next frame: stamped 10, it is first considered
    // in frame 11.
    if (e.stamp >= frameNumber) return false;
    switch (e.kind) {
      case WaitKind::NEXT_FRAME:
        return true;
      case WaitKind::SECONDS:
        // The tolerance absorbs rounding in the summed deltas, which could otherwise cost an extra
        // frame.
        return scaled + EPSILON >= e.deadline;
      case WaitKind::REAL_SECONDS:
        return real + EPSILON >= e.deadline;
      case WaitKind::UNTIL:
        return !e.until || e.until();
      default:
        return false;
    }
  });
}

void TaskScheduler::ResumeEndOfFrame() {
  // Raised before the pass, so waits made earlier in the frame are ready now, while those made
  // during the pass wait for the next one.
  std::uint64_t pass = ++endOfFramePass;
  ResumeWhere([&](const WaitEntry& e) { return e.kind == WaitKind::END_OF_FRAME && e.stamp < pass; });
}

void TaskScheduler::StopOwnedBy(const Behaviour* owner) {
  // Iterates a copy because Settle erases from roots_.
  auto roots = roots_;
  for (auto& root : roots)
    if (root->owner == owner) Stop(root);
}

void TaskScheduler::StopAll() {
  auto roots = roots_;
  for (auto& root : roots) Stop(root);
  waits_.clear();
}

}  // namespace engine

#pragma once
// Frame tasks: C++20 coroutines that the runtime resumes at set points of the frame.
//
//   engine::Task Blink(Ref<Object> lamp) {
//     while (true) { co_await engine::Seconds{0.5f}; lamp->SetActive(!lamp->ActiveSelf()); }
//   }
//   StartTask(Blink(lamp));
//
// A task runs inside StartTask up to its first wait, and every wait yields (it never resumes
// inside the call that started it). Awaiting another Task runs it nested and resumes when it ends.
// A task belongs to the behaviour that started it: deactivating or destroying that behaviour's
// object stops it (its frame is freed, it is never resumed again).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class TaskScheduler;
struct TaskRoot;

class [[nodiscard]] Task {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    TaskRoot* root = nullptr;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Final {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
          auto next = self.promise().continuation;
          return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return Final{};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle GetHandle() const { return handle_; }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a task runs it nested inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    handle_.promise().continuation = parent;
    handle_.promise().root = parent.promise().root;
    return handle_;
  }
  void await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The kinds of wait a task can await.
enum class WaitKind { PHYSICS_STEP, NEXT_FRAME, SECONDS, REAL_SECONDS, END_OF_FRAME, UNTIL };

struct WaitEntry {
  WaitKind kind = WaitKind::NEXT_FRAME;
  std::coroutine_handle<> handle;
  std::shared_ptr<TaskRoot> root;
  std::uint64_t stamp = 0;  // frame, physics step or end-of-frame pass at registration
  double deadline = 0;      // for the timed waits
  std::function<bool()> until;
};

// Base of the wait awaitables: registers the awaiting coroutine with the current scheduler.
struct WaitAwaiter {
  explicit WaitAwaiter(WaitKind waitKind, double waitSeconds = 0, std::function<bool()> condition = {})
      : kind(waitKind), seconds(waitSeconds), until(std::move(condition)) {}
  WaitKind kind = WaitKind::NEXT_FRAME;
  double seconds;
  std::function<bool()> until;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle awaiting);
  void await_resume() const noexcept {}
};

struct NextPhysicsStep : WaitAwaiter {
  NextPhysicsStep() : WaitAwaiter(WaitKind::PHYSICS_STEP) {}
};
struct NextFrame : WaitAwaiter {
  NextFrame() : WaitAwaiter(WaitKind::NEXT_FRAME) {}
};
struct EndOfFrame : WaitAwaiter {
  EndOfFrame() : WaitAwaiter(WaitKind::END_OF_FRAME) {}
};
// Scaled time: does not advance while the time scale is 0.
struct Seconds : WaitAwaiter {
  explicit Seconds(double s) : WaitAwaiter(WaitKind::SECONDS, s) {}
};
struct RealSeconds : WaitAwaiter {
  explicit RealSeconds(double s) : WaitAwaiter(WaitKind::REAL_SECONDS, s) {}
};
// Polled once per frame (after the frame's updates) until the condition holds.
struct Until : WaitAwaiter {
  explicit Until(std::function<bool()> condition) : WaitAwaiter(WaitKind::UNTIL, 0, std::move(condition)) {}
};

// A started task: owned by the scheduler and listed on its behaviour.
struct TaskRoot {
  Task task;
  Behaviour* owner = nullptr;
  std::uint64_t id = 0;
  bool running = false;  // inside a resume right now
  bool stopped = false;
  bool finished = false;
};

// Handle returned by StartTask, for StopTask.
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::weak_ptr<TaskRoot> root) : root_(std::move(root)) {}
  bool Running() const {
    auto root = root_.lock();
    return root && !root->stopped && !root->finished;
  }
  std::shared_ptr<TaskRoot> Lock() const { return root_.lock(); }

 private:
  std::weak_ptr<TaskRoot> root_;
};

class TaskScheduler {
 public:
  TaskScheduler() = default;
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;
  ~TaskScheduler();

  std::shared_ptr<TaskRoot> Start(Task task, Behaviour* owner);
  void Stop(const std::shared_ptr<TaskRoot>& root);

  // Adds a wait of a task that is running now (its root is looked up, so the wait keeps it alive).
  void Register(WaitEntry entry, TaskRoot* root);
  void StopOwnedBy(const Behaviour* owner);
  // Stops every task (when the runtime shuts down).
  void StopAll();

  // Resume points of the frame.
  void ResumePhysicsStep(std::uint64_t step);
  void ResumeFrame(std::uint64_t frame, double scaledTime, double realTime);
  void ResumeEndOfFrame();

  std::size_t Pending() const { return waits_.size(); }

  // Counters the waits are stamped with.
  std::uint64_t frame = 0;
  std::uint64_t physicsStep = 0;
  std::uint64_t endOfFramePass = 0;
  double scaledTime = 0;
  double realTime = 0;

 private:
  void Resume(const WaitEntry& entry);
  void Settle(const std::shared_ptr<TaskRoot>& root);
  template <class Pred>
  void ResumeWhere(Pred ready);

  std::vector<WaitEntry> waits_;
  std::vector<std::shared_ptr<TaskRoot>> roots_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine

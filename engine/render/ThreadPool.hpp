#pragma once
// A small pool of worker threads that runs the iterations of a loop in parallel; the calling thread
// takes part. With one thread there are no workers and loops run inline. The pool never has more
// participants than the CPUs the process may use: extra threads would only take turns.
//
// Idle workers watch a signal counter: they spin on it for a short while after their last share or
// an alert (frames drawn back to back find them awake) and then sleep on it, so waking needs no lock
// and no worker waits for another to be woken first. A loop bumps the loop counter, then the signal.
// A worker joins a loop only while it is open; the caller closes it once every index is handed out
// and then waits only for the workers that joined, never for one that was not scheduled in time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace engine {

class ThreadPool {
 public:
  // threads counts the caller; 0 means one per usable CPU. Either way at most UsableCpus().
  explicit ThreadPool(int threads = 1);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  int Threads() const { return static_cast<int>(workers_.size()) + 1; }

  // Calls body(index, thread) for every index in 0..count-1, each exactly once, and returns when all
  // are done. thread (0..Threads()-1) tells which participant runs the call, for per-thread scratch
  // memory. Indices are handed out in increasing order as participants become free.
  void ParallelFor(int count, const std::function<void(int index, int thread)>& body);
  // Tells sleeping workers that a loop is coming soon, so that they are awake when it starts (called
  // before the work that prepares the loop).
  void Alert();

 private:
  void WorkerLoop(int thread);
  void RunShare(int thread);
  // Enters the given loop if it is still open; false when it has closed or moved on.
  bool Join(std::uint32_t loop);

  std::vector<std::thread> workers_;
  // 32-bit, so that waiting on them is a plain futex wait.
  std::atomic<std::uint32_t> signal_{0};
  std::atomic<std::uint32_t> loop_{0};
  // The loop's generation (high 16 bits), whether it is closed to late workers, and how many workers
  // are in it (low 15 bits).
  std::atomic<std::uint32_t> joined_{0};
  std::atomic<bool> stopping_{false};
  const std::function<void(int, int)>* body_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
};

}  // namespace engine

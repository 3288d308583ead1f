#pragma once
// A small pool of worker threads that runs the iterations of a loop in parallel; the calling thread
// takes part. With one thread there are no workers and loops run inline.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ThreadPool {
 public:
  // threads counts the caller; 0 means one per hardware thread.
  explicit ThreadPool(int threads = 1);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  int Threads() const { return static_cast<int>(workers_.size()) + 1; }

  // Calls body(index, thread) for every index in 0..count-1, each exactly once, and returns when all
  // are done. thread (0..Threads()-1) tells which participant runs the call, for per-thread scratch
  // memory. Indices are handed out in increasing order as participants become free.
  void ParallelFor(int count, const std::function<void(int index, int thread)>& body);

 private:
  void WorkerLoop(int thread);
  void RunShare(int thread);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::uint64_t generation_ = 0;
  int busy_ = 0;
  bool stopping_ = false;
  const std::function<void(int, int)>* body_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
};

}  // namespace engine

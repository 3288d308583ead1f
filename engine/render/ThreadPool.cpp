#include "engine/render/ThreadPool.hpp"

#include <algorithm>
#include <chrono>

#include "engine/core/Threads.hpp"

namespace engine {
namespace {

// How long an idle participant keeps checking before it sleeps. Between loops, briefly: frames
// drawn back to back find the workers awake, while a frame every 16 ms costs them little. While
// work is known to be coming (after an alert) or under way (the caller waiting for the workers),
// long enough for a loop's set-up or its end.
constexpr auto SPIN_BETWEEN_LOOPS = std::chrono::microseconds(50);
constexpr auto SPIN_AWAITING_WORK = std::chrono::microseconds(2000);

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Waits until value differs from seen: spins for `spin`, then sleeps. Returns the new value.
template <typename T>
T AwaitChange(const std::atomic<T>& value, T seen, std::chrono::microseconds spin) {
  const auto until = std::chrono::steady_clock::now() + spin;
  for (int i = 0;; ++i) {
    const T now = value.load(std::memory_order_acquire);
    if (now != seen) return now;
    // The clock is read every 64 checks only.
    if ((i & 63) == 63 && std::chrono::steady_clock::now() > until) break;
    Relax();
  }
  for (T now; (now = value.load(std::memory_order_acquire)) == seen;)
    value.wait(seen, std::memory_order_acquire);
  return value.load(std::memory_order_acquire);
}

constexpr std::uint32_t CLOSED = 1u << 15;
constexpr std::uint32_t IN_LOOP = CLOSED - 1;

std::uint32_t Generation(std::uint32_t loop) {
  return (loop & 0xFFFFu) << 16;
}

}  // namespace

ThreadPool::ThreadPool(int threads) {
  const int cpus = UsableCpus();
  threads = threads <= 0 ? cpus : std::min(threads, cpus);
  for (int t = 1; t < threads; ++t) workers_.emplace_back([this, t] { WorkerLoop(t); });
}

ThreadPool::~ThreadPool() {
  stopping_.store(true, std::memory_order_relaxed);
  signal_.fetch_add(1, std::memory_order_release);
  signal_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ThreadPool::Alert() {
  if (workers_.empty()) return;
  signal_.fetch_add(1, std::memory_order_release);
  signal_.notify_all();
}

void ThreadPool::RunShare(int thread) {
  for (int index = next_.fetch_add(1, std::memory_order_relaxed); index < count_;
       index = next_.fetch_add(1, std::memory_order_relaxed))
    (*body_)(index, thread);
}

void ThreadPool::WorkerLoop(int thread) {
  std::uint32_t signal = 0, loop = 0;
  auto spin = SPIN_BETWEEN_LOOPS;
  for (;;) {
    signal = AwaitChange(signal_, signal, spin);
    if (stopping_.load(std::memory_order_relaxed)) return;
    const std::uint32_t next = loop_.load(std::memory_order_acquire);
    if (next == loop) {
      // An alert only: the loop is coming, keep watching.
      spin = SPIN_AWAITING_WORK;
      continue;
    }
    loop = next;
    spin = SPIN_BETWEEN_LOOPS;
    if (!Join(next)) continue;
    RunShare(thread);
    const std::uint32_t left = joined_.fetch_sub(1, std::memory_order_acq_rel);
    if ((left & CLOSED) != 0 && (left & IN_LOOP) == 1) joined_.notify_one();
  }
}

bool ThreadPool::Join(std::uint32_t loop) {
  std::uint32_t state = joined_.load(std::memory_order_acquire);
  for (;;) {
    if ((state & ~(CLOSED | IN_LOOP)) != Generation(loop) || (state & CLOSED) != 0) return false;
    if (joined_.compare_exchange_weak(state, state + 1, std::memory_order_acq_rel, std::memory_order_acquire))
      return true;
  }
}

void ThreadPool::ParallelFor(int count, const std::function<void(int, int)>& body) {
  if (count <= 0) return;
  if (workers_.empty() || count == 1) {
    for (int i = 0; i < count; ++i) body(i, 0);
    return;
  }
  // No worker is in a loop here (the last one waited for all that joined), so plain stores suffice;
  // the loop counter's release publishes them.
  body_ = &body;
  count_ = count;
  next_.store(0, std::memory_order_relaxed);
  const std::uint32_t loop = loop_.load(std::memory_order_relaxed) + 1;
  joined_.store(Generation(loop), std::memory_order_relaxed);
  loop_.store(loop, std::memory_order_release);
  signal_.fetch_add(1, std::memory_order_release);
  signal_.notify_all();
  RunShare(0);
  // Every index is handed out: close the loop and wait for the workers still in it.
  for (std::uint32_t state = joined_.fetch_or(CLOSED, std::memory_order_acq_rel) | CLOSED;
       (state & IN_LOOP) != 0;)
    state = AwaitChange(joined_, state, SPIN_AWAITING_WORK);
  body_ = nullptr;
}

}  // namespace engine

#include <gtest/gtest.h>

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Threads.hpp"
#include "engine/render/ThreadPool.hpp"

namespace engine {
namespace {

TEST(ThreadPool, RunsEveryIndexOnceOnKnownThreads) {
  for (int threads : {1, 2, 5}) {
    ThreadPool pool(threads);
    // Never more participants than CPUs to run them (one where threads cannot start).
    EXPECT_EQ(pool.Threads(), std::min(threads, UsableCpus()));
    for (int count : {0, 1, 3, 257}) {
      std::vector<std::atomic<int>> hits(static_cast<std::size_t>(count));
      std::atomic<bool> threadInRange{true};
      pool.ParallelFor(count, [&](int index, int thread) {
        hits[static_cast<std::size_t>(index)].fetch_add(1);
        if (thread < 0 || thread >= pool.Threads()) threadInRange = false;
      });
      for (const auto& h : hits) EXPECT_EQ(h.load(), 1);
      EXPECT_TRUE(threadInRange);
    }
  }
}

#ifdef __linux__
// A process pinned to one CPU (a small CI machine, taskset) gets no workers: they could only wait
// for the caller's CPU, and the caller for them.
TEST(ThreadPool, ThreadsFollowTheCpusTheProcessMayUse) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &saved)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(UsableCpus(), 1);
  ThreadPool pool(4);
  EXPECT_EQ(pool.Threads(), 1);
  int sum = 0;
  pool.ParallelFor(10, [&](int index, int) { sum += index; });
  EXPECT_EQ(sum, 45);
  sched_setaffinity(0, sizeof saved, &saved);
}
#endif

// Loops back to back find the workers awake, loops after a pause find them asleep; either way each
// loop runs all of its indices, and what they wrote is seen when ParallelFor returns.
TEST(ThreadPool, LoopsInQuickSuccessionAndAfterThePoolSleptEachRunWhole) {
  ThreadPool pool(4);
  std::vector<int> slots(64);
  for (int round = 0; round < 600; ++round) {
    if (round % 100 == 99) std::this_thread::sleep_for(std::chrono::milliseconds(3));
    pool.ParallelFor(static_cast<int>(slots.size()),
                     [&](int index, int) { slots[static_cast<std::size_t>(index)] = round; });
    for (int value : slots) ASSERT_EQ(value, round);
  }
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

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
    // A build that cannot start threads runs every loop on the caller.
    EXPECT_EQ(pool.Threads(), CAN_START_THREADS ? threads : 1);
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

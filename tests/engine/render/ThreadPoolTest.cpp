#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/render/ThreadPool.hpp"

namespace engine {
namespace {

TEST(ThreadPool, RunsEveryIndexOnceOnKnownThreads) {
  for (int threads : {1, 2, 5}) {
    ThreadPool pool(threads);
    EXPECT_EQ(pool.Threads(), threads);
    for (int count : {0, 1, 3, 257}) {
      std::vector<std::atomic<int>> hits(static_cast<std::size_t>(count));
      std::atomic<bool> threadInRange{true};
      pool.ParallelFor(count, [&](int index, int thread) {
        hits[static_cast<std::size_t>(index)].fetch_add(1);
        if (thread < 0 || thread >= threads) threadInRange = false;
      });
      for (const auto& h : hits) EXPECT_EQ(h.load(), 1);
      EXPECT_TRUE(threadInRange);
    }
  }
}

}  // namespace
}  // namespace engine

/*
 * Tests the queue that carries work from other threads to the main one. Callers queue tasks from
 * any thread, and each runtime frame lets the DoOnMainThread component run what is waiting. The
 * tests cover order, thread and nested queueing.
 */
#include "game/servicekit/Core/DoOnMainThread.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace {

using Velimoro::PylonKit::Core::DoOnMainThread;

TEST(DoOnMainThreadTest, DrainsTasksFromSeveralThreadsInOrderOnTheMainThread) {
  engine::Log::Echo(false);
  engine::Runtime runtime;
  runtime.CreateObject("DoOnMainThread")->AddComponent<DoOnMainThread>();
  const auto mainThread = std::this_thread::get_id();
  constexpr int THREADS = 4, TASKS = 300;
  std::vector<std::vector<int>> seen(THREADS);
  // These results need no lock or atomic, because the tasks that change them run while this thread
  // drains the queue.
  int ran = 0;
  bool allOnMain = true;
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < TASKS; ++i)
        DoOnMainThread::QueueOnMainThread([&, t, i] {
          allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
          seen[t].push_back(i);
          ++ran;
        });
    });
  // Frames drain while the threads are still queueing.
  for (int frame = 0; frame < 100000 && ran < THREADS * TASKS; ++frame) runtime.Frame(0.01);
  // Joined before the final frame, so that nothing can be queued after it. That frame picks up
  // whatever the loop above left waiting.
  for (auto& thread : threads) thread.join();
  runtime.Frame(0.01);
  EXPECT_TRUE(allOnMain);
  for (int t = 0; t < THREADS; ++t) {
    // Order is promised per queueing thread, so each list must hold 0 to 299 in sequence, while
    // the interleaving between the four threads is left open.
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(TASKS));
    for (int i = 0; i < TASKS; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST(DoOnMainThreadTest, ATaskQueuedByARunningTaskRunsInTheSameFrame) {
  engine::Log::Echo(false);
  engine::Runtime runtime;
  auto* object = runtime.CreateObject("DoOnMainThread");
  object->AddComponent<DoOnMainThread>();
  runtime.Frame(0.1);
  std::vector<std::string> order;
  DoOnMainThread::QueueOnMainThread([&] {
    order.push_back("outer");
    // Queued while the outer task is still running, and expected after a single frame, so draining
    // must accept new tasks and continue until they have run too.
    DoOnMainThread::QueueOnMainThread([&] { order.push_back("inner"); });
  });
  runtime.Frame(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));

  // The component keeps its object through scene loads.
  runtime.UnloadScene();
  runtime.Frame(0.1);
  EXPECT_EQ(runtime.FindObject("DoOnMainThread"), object);
}

}  // namespace

/*
 * Checks that the dependency check answers through its continuation on a worker thread, and that
 * events reach both the call list and the journal file. The continuations write to locals of the
 * test by reference, so their results are read only after WaitForChecks, a due Input or the
 * destructor has waited for the worker.
 */
#include "engine/platform/MobileAnalytics.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TempFolder.hpp"
#include "engine/core/Arrivals.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Threads.hpp"

namespace engine {
namespace {

TEST(MobileAnalyticsTest, TheChecksContinuationRunsOnAWorkerWithTheChosenStatus) {
  MobileAnalytics sdk{std::filesystem::path{}};
  std::thread::id worker;
  DependencyStatus seen = DependencyStatus::AVAILABLE;
  sdk.CheckResult(DependencyStatus::UNAVAILABLE_UPDATE_REQUIRED);
  sdk.CheckAndFixDependenciesAsync([&](DependencyStatus status) {
    worker = std::this_thread::get_id();
    seen = status;
  });
  sdk.WaitForChecks();  // joins, so the writes above are visible here
  // A default id stands for no thread, so this shows the continuation ran; the next line alone
  // would pass even if it had not.
  EXPECT_NE(worker, std::thread::id{});
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(seen, DependencyStatus::UNAVAILABLE_UPDATE_REQUIRED);
  ASSERT_EQ(sdk.Calls().size(), 1u);
  EXPECT_EQ(sdk.Calls()[0].name, "CheckAndFixDependenciesAsync");
}

// On the simulated clock the check answers at its due frame, never before, still on a worker.
TEST(MobileAnalyticsTest, OnTheSimulatedClockTheCheckAnswersAtItsDueFrame) {
  double now = 1.0;
  Arrivals::Simulate([&] { return now; });
  MobileAnalytics sdk{std::filesystem::path{}};
  std::thread::id worker;
  sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) { worker = std::this_thread::get_id(); });
  // Asked at 1.0, the check is due at 1.0 + DELAY; this stops 0.01 short of it.
  now += Arrivals::DELAY - 0.01;
  sdk.Input();
  EXPECT_EQ(worker, std::thread::id{});
  now += 0.01;
  sdk.Input();  // runs the check and waits for it
  EXPECT_NE(worker, std::thread::id{});
  if (CAN_START_THREADS) {
    EXPECT_NE(worker, std::this_thread::get_id());
  }
  // The clock reads the local `now`, so it is removed before the test ends.
  Arrivals::Simulate({});
}

TEST(MobileAnalyticsTest, DestructionWaitsForARunningCheckAndAThrowingContinuationIsLogged) {
  Log::Echo(false);
  LogCapture log;
  std::atomic<bool> finished{false};
  {
    MobileAnalytics sdk{std::filesystem::path{}};
    sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) {
      // Keeps the check busy past the end of the block, where a destructor that did not wait would
      // leave `finished` false.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      finished = true;
    });
    sdk.CheckAndFixDependenciesAsync([](DependencyStatus) -> void { throw std::runtime_error("boom"); });
  }
  EXPECT_TRUE(finished);
  EXPECT_TRUE(log.Contains("continuation failed: boom"));
  Log::Echo(true);
}

TEST(MobileAnalyticsTest, EventsAreRecordedAndJournalled) {
  TempFolder folder;
  auto journal = folder / "events.jsonl";
  MobileAnalytics sdk(journal);
  sdk.LogEvent("StartGame", "Stage_Level", "2_3");
  EXPECT_EQ(
      sdk.CallsJson().dump(),
      R"([{"name":"LogEvent","params":{"name":"StartGame","parameterName":"Stage_Level","parameterValue":"2_3"}}])");
  // Read while `sdk` is still alive, so the line has to be in the file without waiting for
  // destruction.
  EXPECT_EQ(ReadText(journal),
            "{\"sdk\":\"analytics\",\"name\":\"LogEvent\",\"params\":{\"name\":\"StartGame\","
            "\"parameterName\":\"Stage_Level\",\"parameterValue\":\"2_3\"}}\n");
}

}  // namespace
}  // namespace engine

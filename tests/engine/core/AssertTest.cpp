#include "engine/core/Assert.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Task.hpp"

using namespace engine;

namespace {

// Records broken invariants instead of aborting, so the graceful path after them runs in every
// build; the reports themselves come only where asserts are on.
class AssertCatcher {
 public:
  AssertCatcher() : previous_(SetAssertHandler(&Record)) { Seen().clear(); }
  ~AssertCatcher() { SetAssertHandler(previous_); }
  static std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
  }
  static std::size_t Expected(std::size_t broken) { return ASSERTS_ON ? broken : 0; }

 private:
  static void Record(const char* condition, const char* message, const char*, int) {
    Seen().push_back(std::string(message) + " (" + condition + ")");
  }
  AssertHandler previous_;
};

TEST(AssertTest, TheMacroIsTheConditionAndReportsOnlyABrokenOne) {
  AssertCatcher catcher;
  int evaluated = 0;
  EXPECT_TRUE(ENGINE_ASSERT(++evaluated == 1, "held"));
  EXPECT_FALSE(ENGINE_ASSERT(evaluated == 2, "broken"));
  EXPECT_EQ(evaluated, 1) << "the condition is evaluated once";
  ASSERT_EQ(AssertCatcher::Seen().size(), AssertCatcher::Expected(1));
  if (ASSERTS_ON) {
    EXPECT_EQ(AssertCatcher::Seen()[0], "broken (evaluated == 2)");
  }
}

TEST(AssertTest, TheDefaultHandlerNamesThePlaceAndTheMessageAndStops) {
  // The child is forked, not started again, so the test also runs under an emulator (qemu-user).
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_DEATH_IF_SUPPORTED(AssertFailed("x > 0", "x is positive", "Somewhere.cpp", 12),
                            "Somewhere.cpp:12: invariant broken: x is positive \\(x > 0\\)");
}

TEST(AssertTest, AWaitOfATaskTheSchedulerDidNotStartIsDropped) {
  AssertCatcher catcher;
  TaskScheduler scheduler;
  TaskRoot stranger;
  scheduler.Register(WaitEntry{}, &stranger);
  EXPECT_EQ(scheduler.Pending(), 0u);
  EXPECT_EQ(AssertCatcher::Seen().size(), AssertCatcher::Expected(1));
}

}  // namespace

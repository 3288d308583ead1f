/*
 * Tests delayed callbacks that run on real or on scaled time. The first request creates a single
 * utility object that carries the waits, and frames of fixed length then move time forward. Waits
 * end with that object, and a later request creates a new one.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "game/feedback/Chronos.hpp"

using namespace game;

namespace {

struct ChronosTest : ::testing::Test {
  // The utility is reached statically, so what an earlier runtime left behind is cleared before
  // each test.
  void SetUp() override { Chronos::ResetForNewRuntime(); }
  engine::Runtime rt;
  int CountUtilities() {
    int n = 0;
    for (auto* root : rt.Roots()) n += root->name == "[UTILITY]Chronos";
    return n;
  }
};

TEST_F(ChronosTest, FirstUseLogsAndCreatesOneUtilityAndFirstCompletionLogsOnce) {
  engine::LogCapture capture;
  std::vector<std::string> order;
  Chronos::WaitOnRealtimeSecond([&] { order.push_back("slow"); }, 0.5f);
  Chronos::WaitOnRealtimeSecond([&] { order.push_back("fast"); }, 0.1f);
  EXPECT_EQ(CountUtilities(), 1);
  EXPECT_EQ(capture.Count("Chronos usage detected!!"), 1u);
  EXPECT_EQ(capture.Count("Chronos Init..."), 1u);
  EXPECT_TRUE(order.empty());
  // 40 frames of 1/60 s are about 0.67 s, enough for both waits. They finish by delay, not by
  // order of request.
  for (int i = 0; i < 40; ++i) rt.Frame(1.0 / 60);
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
  EXPECT_EQ(capture.Count("Chronos Init Done!"), 1u);
}

TEST_F(ChronosTest, RealTimeWaitsRunWhileTimeIsFrozenAndScaledOnesDoNot) {
  bool real = false, scaled = false, zero = false;
  rt.GetClock().timeScale = 0;
  Chronos::WaitOnRealtimeSecond([&] { real = true; }, 0.2f);
  Chronos::WaitOnSecond([&] { scaled = true; }, 0.2f);
  Chronos::WaitOnSecond([&] { zero = true; }, 0.0f);
  EXPECT_FALSE(zero);  // never inside the request
  // Half a second passes, more than the 0.2 s asked for, but at time scale 0 only the real-time
  // wait gets anywhere.
  for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  rt.GetClock().timeScale = 1;
  for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);
  EXPECT_TRUE(scaled);
  EXPECT_TRUE(zero);
}

TEST_F(ChronosTest, DestroyingTheUtilityEndsPendingWaitsAndASecondChronosRemovesItself) {
  bool called = false;
  Chronos::WaitOnRealtimeSecond([&] { called = true; }, 0.1f);
  rt.Destroy(Chronos::instance()->GetObject());
  // About 0.33 s go by, well past the 0.1 s delay, so a wait that had survived would have called
  // back.
  for (int i = 0; i < 20; ++i) rt.Frame(1.0 / 60);
  EXPECT_FALSE(called);
  Chronos::WaitOnRealtimeSecond([] {}, 0.1f);
  engine::Object* extra = rt.CreateObject("extra");
  // The component removes its whole object, because a utility already exists from the request
  // above.
  extra->AddComponent<Chronos>();
  rt.Frame(0.01);
  EXPECT_EQ(rt.FindObject("extra"), nullptr);
  EXPECT_EQ(CountUtilities(), 1);
}

}  // namespace

/*
 * Checks the easing curves as plain functions, then tweens running on objects and components in a
 * real runtime. A static call creates a tween for a target, chained calls set its delay, ease,
 * clock and callback, and the following frames advance it. A Ref to a tween turns false once the
 * tween has completed, been killed or lost its target, and the cases use that to tell whether it
 * has ended.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Tween.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Image.hpp"

using namespace engine;

namespace {

// A component with a plain float property, standing in for a camera's field of view.
class Lens : public Behaviour {
 public:
  float fieldOfView = 60.0f;
};

class TweenTest : public ::testing::Test {
 protected:
  // Quarter seconds add up exactly in binary, so a tween of 1 s ends on frame 4 and halfway values
  // fall on frame 2.
  void Frames(int count, double dt = 0.25) {
    for (int i = 0; i < count; ++i) rt.Frame(dt);
  }
  Runtime rt;
  // The initialiser uses rt, so rt has to be declared above it: members are built in declaration
  // order.
  Object* box = rt.CreateObject("box");
};

// The ends must be exactly 0 and 1, while values in between have a small tolerance. Out-back and
// out-elastic pass 1 on the way, so their results must not be clamped. In-out-cubic at 0.75 gives
// 1 - 0.5 x 0.5^3 = 0.9375.
TEST(Ease, EndpointsAndKnownValues) {
  struct Case {
    Ease ease;
    const char* name;
    float t;
    float value;
  };
  const Case cases[] = {
      {Ease::LINEAR, "linear", 0.25f, 0.25f},
      {Ease::IN_QUAD, "inQuad", 0.5f, 0.25f},
      {Ease::OUT_QUAD, "outQuad", 0.5f, 0.75f},
      {Ease::IN_OUT_QUAD, "inOutQuad", 0.25f, 0.125f},
      {Ease::IN_CUBIC, "inCubic", 0.5f, 0.125f},
      {Ease::OUT_CUBIC, "outCubic", 0.5f, 0.875f},
      {Ease::IN_OUT_CUBIC, "inOutCubic", 0.75f, 0.9375f},
      {Ease::OUT_BACK, "outBack", 0.5f, 1.0876975f},
      {Ease::OUT_ELASTIC, "outElastic", 0.1f, 1.25f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f) << c.name;
    EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f) << c.name;
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-4f) << c.name;
    Ease parsed = Ease::LINEAR;
    EXPECT_TRUE(ParseEase(c.name, parsed));
    EXPECT_EQ(parsed, c.ease) << c.name;
  }
  // Names are case-sensitive, and a failed parse leaves the output as it was. The start value
  // differs from LINEAR so that a silent reset would be noticed.
  Ease untouched = Ease::IN_CUBIC;
  EXPECT_FALSE(ParseEase("OutQuad", untouched));
  EXPECT_EQ(untouched, Ease::IN_CUBIC);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
  // 0.1 and 0.3 have no exact binary form, so start plus difference may miss the target by a
  // rounding step. The exact comparison below needs the last step to write the target itself.
  box->transform.Position({0.1f, 0.0f, 0.0f});
  int completed = 0;
  Tween::Move(box, {0.3f, 2.0f, 0.0f}, 1.0f)->OnComplete([&] { ++completed; });
  Frames(2);  // t = 0.5: out-quad gives 0.75
  EXPECT_NEAR(box->transform.Position().x, 0.1f + 0.2f * 0.75f, 1e-6f);
  EXPECT_NEAR(box->transform.Position().y, 1.5f, 1e-6f);
  Frames(2);
  EXPECT_EQ(box->transform.Position(), glm::vec3(0.3f, 2.0f, 0.0f));
  EXPECT_EQ(completed, 1);
  Frames(2);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tween::Count(box), 0);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
  Tween::LocalMove(box, {10.0f, 0.0f, 0.0f}, 1.0f)->Delay(0.5f)->Ease(Ease::LINEAR);
  Frames(1);
  box->transform.localPosition = {6.0f, 0.0f, 0.0f};  // moved by someone else during the delay
  Frames(1);
  EXPECT_FLOAT_EQ(box->transform.localPosition.x, 6.0f);
  // The start is read as 6 when the delay of two frames ends, so halfway is 6 + 4 x 0.5 = 8. A
  // start taken at creation would give 5.
  Frames(2);  // half of the run
  EXPECT_FLOAT_EQ(box->transform.localPosition.x, 8.0f);
}

TEST_F(TweenTest, KilledTweenStopsWhereItStandsWithoutCompleting) {
  auto* lens = box->AddComponent<Lens>();
  bool moveDone = false;
  bool zoomDone = false;
  Ref<Tween> move =
      Tween::Move(box, {8.0f, 0.0f, 0.0f}, 1.0f)->Ease(Ease::LINEAR)->OnComplete([&] { moveDone = true; });
  Tween::Float(
      lens, [lens] { return lens->fieldOfView; }, [lens](float v) { lens->fieldOfView = v; }, 20.0f, 1.0f)
      ->Ease(Ease::LINEAR)
      ->OnComplete([&] { zoomDone = true; });
  Frames(2);
  EXPECT_FLOAT_EQ(lens->fieldOfView, 40.0f);
  // Killing the component's tweens leaves the object's own tweens running.
  EXPECT_EQ(Tween::Kill(lens), 1);
  // Tweens are counted under the target they were given: those of a component do not count for its
  // object, nor the other way round.
  EXPECT_EQ(Tween::Count(lens), 0);
  EXPECT_EQ(Tween::Count(box), 1);
  Frames(4);
  EXPECT_FLOAT_EQ(lens->fieldOfView, 40.0f);
  EXPECT_FALSE(zoomDone);
  EXPECT_TRUE(moveDone);
  EXPECT_FALSE(move);

  // moveDone is still true from the first move and this callback would clear it, so true at the
  // end shows that the killed tween never called back.
  Ref<Tween> again =
      Tween::Move(box, {0.0f, 0.0f, 0.0f}, 1.0f)->Ease(Ease::LINEAR)->OnComplete([&] { moveDone = false; });
  Frames(1);
  again->Kill();
  EXPECT_FALSE(again);
  Frames(8);
  // One linear frame took x from 8 to 8 x 0.75 = 6, and Kill leaves it there instead of jumping to
  // the end or back.
  EXPECT_FLOAT_EQ(box->transform.Position().x, 6.0f);
  EXPECT_TRUE(moveDone);
}

TEST_F(TweenTest, RealTimeTweenRunsAtTimeScaleZeroWhileAScaledOneIsFrozen) {
  auto* curtain = box->AddComponent<Image>();
  curtain->color.a = 1.0f;
  Object* other = rt.CreateObject("other");
  // The scale is zero before the tweens are created, so the scaled one makes no progress until it
  // is raised again.
  rt.GetClock().timeScale = 0.0;
  int realDone = 0;
  int scaledDone = 0;
  Tween::Fade(curtain, 0.0f, 0.5f)->RealTime()->Ease(Ease::LINEAR)->OnComplete([&] { ++realDone; });
  Tween::Scale(other, 3.0f, 0.5f)->Ease(Ease::LINEAR)->OnComplete([&] { ++scaledDone; });
  Frames(1);
  EXPECT_FLOAT_EQ(curtain->color.a, 0.5f);
  Frames(1);
  // Fading writes the alpha alone; the other channels keep their white.
  EXPECT_EQ(curtain->color, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  EXPECT_EQ(realDone, 1);
  Frames(10);
  EXPECT_EQ(other->transform.localScale, glm::vec3(1.0f));
  EXPECT_EQ(scaledDone, 0);
  EXPECT_EQ(Tween::Count(other), 1);
  rt.GetClock().timeScale = 1.0;
  // No time was gathered while frozen, so the full 0.5 s still has to run, which takes these two
  // frames.
  Frames(2);
  EXPECT_EQ(other->transform.localScale, glm::vec3(3.0f));
  EXPECT_EQ(scaledDone, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
  auto* lens = box->AddComponent<Lens>();
  Object* child = rt.CreateObject("child", box);
  int completions = 0;
  // The lambdas hold a plain pointer to the component. Calling them after it is destroyed would
  // read freed memory, so the tween must end with its target.
  Ref<Tween> zoom =
      Tween::Float(
          lens, [lens] { return lens->fieldOfView; }, [lens](float v) { lens->fieldOfView = v; }, 10.0f, 1.0f)
          ->OnComplete([&] { ++completions; });
  Ref<Tween> spin =
      Tween::Rotate(child, glm::vec3(0.0f, 90.0f, 0.0f), 1.0f)->OnComplete([&] { ++completions; });
  Frames(1);
  rt.Destroy(box);  // the child goes with it; both take effect at the end of the frame
  Frames(6);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(zoom);
  EXPECT_FALSE(spin);
}

TEST_F(TweenTest, RotationTakesTheShortestWayAndMoveAlongOneLocalAxisLeavesTheOthers) {
  // From 170 to -170 is 20 degrees through 180 but 340 through 0. Halfway along the short way the
  // yaw is 180; the long way would pass yaw 0 and face +Z.
  box->transform.EulerAngles({0.0f, 170.0f, 0.0f});
  Tween::Rotate(box, glm::vec3(0.0f, -170.0f, 0.0f), 1.0f)->Ease(Ease::LINEAR);
  Tween::LocalMoveY(box, 4.0f, 1.0f)->Ease(Ease::LINEAR);
  Frames(2);
  glm::vec3 forward = box->transform.Forward();  // at yaw 180 it points along -Z
  EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
  // Changed in the middle of the run: a tween that wrote back the whole position would undo this
  // x.
  box->transform.localPosition.x = 5.0f;
  Frames(2);
  EXPECT_EQ(box->transform.localPosition, glm::vec3(5.0f, 4.0f, 0.0f));
  // No absolute value is taken, so the quaternion must match in sign too, not just in orientation.
  EXPECT_NEAR(glm::dot(box->transform.Rotation(), Transform::FromEuler({0.0f, -170.0f, 0.0f})), 1.0f, 1e-6f);
}

TEST_F(TweenTest, CompletionCallbackCanChainTheNextTweenOnTheSameTarget) {
  std::vector<float> seen;
  // The callback runs after the final value is written, so it sees 1. It adds a tween from inside
  // the frame's update, and the new one must get its own full 0.25 s, ending on the second frame.
  Tween::LocalMoveX(box, 1.0f, 0.25f)->OnComplete([&] {
    seen.push_back(box->transform.localPosition.x);
    Tween::LocalMoveX(box, 2.0f, 0.25f)->OnComplete([&] { seen.push_back(box->transform.localPosition.x); });
  });
  Frames(1);
  EXPECT_EQ(seen, std::vector<float>{1.0f});
  Frames(1);
  EXPECT_EQ(seen, (std::vector<float>{1.0f, 2.0f}));
}

TEST_F(TweenTest, MissingTargetWarnsAndNothingRuns) {
  LogCapture log;
  bool done = false;
  // Even without a target the call returns something that can be chained, so callers need no null
  // check. The capture is created first because the warning can come from any part of this chain.
  Ref<Tween> t =
      Tween::Move(nullptr, {1.0f, 1.0f, 1.0f}, 0.5f)->Delay(0.1f)->OnComplete([&] { done = true; });
  Frames(4);
  EXPECT_FALSE(done);
  EXPECT_FALSE(t);
  EXPECT_TRUE(log.Contains("without a target"));
}

}  // namespace

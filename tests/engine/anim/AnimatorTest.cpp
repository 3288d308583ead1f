/*
 * Steps an Animator through a real Runtime in quarter-second frames and checks the poses, flags
 * and log lines that result. The fixture builds a small tree whose object names match the track
 * paths in BOX, so Play finds its targets by path and each frame writes into transforms, an
 * image's alpha and an active flag. The two tests without the fixture cover the asset's own side:
 * refusing a bad description with a reason, and loading from disk through a template.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimTypes.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/assets/Template.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Image.hpp"

using namespace engine;

namespace {

// An empty path means the animator's own object, and the others are child names below it. The
// Shade keys stand in reverse time order on purpose: the poses expected below hold only if they
// are sorted on load. OPEN gives no length, so it ends at its last key, 1 s.
const char* BOX = R"({"states": {
  "OPEN": {"tracks": [
    {"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]},
    {"path": "Lid", "property": "rotation", "keys": [
      {"time": 0, "value": [0, 0, 0], "ease": "inQuad"}, {"time": 0.5, "value": [0, 0, 90]},
      {"time": 1, "value": [0, 0, 180]}]},
    {"path": "Lid/Shade", "property": "alpha", "keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]},
    {"path": "Tab", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.75, "value": true}]}]},
  "PULSE": {"loop": true, "length": 1, "tracks": [
    {"path": "", "property": "scale", "keys": [
      {"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}, {"time": 1, "value": [1, 1, 1]}]}]}
}})";

// A refused description fails the test with the loader's reason but still returns null, because
// EXPECT does not stop the caller.
std::shared_ptr<AnimationAsset> Parse(const std::string& text) {
  std::string error;
  auto asset = AnimationAsset::FromJson(Json::parse(text), error);
  EXPECT_TRUE(asset) << error;
  return asset;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lid = rt.CreateObject("Lid", box);
    shade = rt.CreateObject("Shade", lid)->AddComponent<Image>();
    tab = rt.CreateObject("Tab", box);
    animator = box->AddComponent<Animator>();
    animator->animation = Parse(BOX);
  }
  // The default step of 0.25 is exact in binary, so summed frames land exactly on the key times
  // 0.5, 0.75 and 1.
  void Frames(int count, double dt = 0.25) {
    for (int i = 0; i < count; ++i) rt.Frame(dt);
  }
  // The absolute value is needed because q and -q are the same rotation. The result is not in
  // degrees: it is 1 - cos(half the angle between the two), so a limit of 1e-6 lets through about
  // 0.16 degrees.
  float LidAngleError(float z) const {
    return 1.0f - std::abs(glm::dot(lid->transform.localRotation, Transform::FromEuler({0.0f, 0.0f, z})));
  }

  // Must stay above box, whose initializer already calls it; members are initialized in the order
  // they are declared.
  Runtime rt;
  Object* box = rt.CreateObject("Box");
  Object* lid = nullptr;
  Image* shade = nullptr;
  Object* tab = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StateIsSampledAtKnownTimesAndHoldsItsLastPose) {
  ASSERT_TRUE(animator->Play("OPEN"));
  struct Expect {
    float x, lidZ, alpha;
    bool tab;
  };
  // The lid at 0.25 s is halfway through its first segment: 0.5 squared is 0.25, and 0.25 of 90 is
  // 22.5. Its second segment names no ease and runs linearly, so 0.75 s gives 135.
  const Expect at[] = {
      {1.0f, 22.5f, 1.0f, false},  // 0.25 s: the lid's first segment eases in (quadratic)
      {2.0f, 90.0f, 1.0f, false},  // 0.5 s: before the shade's first key it holds that key's value
      {3.0f, 135.0f, 0.5f, true},  // 0.75 s: the tab's key is reached
      {4.0f, 180.0f, 0.0f, true},  // 1 s: the end
      {4.0f, 180.0f, 0.0f, true},  // held
  };
  for (const auto& e : at) {
    Frames(1);
    float t = static_cast<float>(rt.GetClock().time);
    EXPECT_NEAR(box->transform.localPosition.x, e.x, 1e-5f) << t;
    EXPECT_LT(LidAngleError(e.lidZ), 1e-6f) << t;
    EXPECT_NEAR(shade->color.a, e.alpha, 1e-6f) << t;
    EXPECT_EQ(tab->ActiveSelf(), e.tab) << t;
  }
  // The clock has reached 1.25 s by now, but a state that does not loop stops at its length and
  // keeps its name.
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_EQ(animator->CurrentState(), "OPEN");
  EXPECT_FLOAT_EQ(animator->StateTime(), 1.0f);

  // Playing again starts from the beginning.
  ASSERT_TRUE(animator->Play("OPEN"));
  Frames(1);
  EXPECT_NEAR(box->transform.localPosition.x, 1.0f, 1e-5f);
  EXPECT_FALSE(tab->ActiveSelf());
}

TEST_F(AnimatorTest, LoopingStateWraps) {
  ASSERT_TRUE(animator->Play("PULSE"));
  // One value per quarter second; the fifth, at 1.25 s, is the pose of 0.25 s again.
  const float scales[] = {1.5f, 2.0f, 1.5f, 1.0f, 1.5f, 2.0f};
  for (float s : scales) {
    Frames(1);
    EXPECT_NEAR(box->transform.localScale.y, s, 1e-5f) << rt.GetClock().time;
  }
  EXPECT_TRUE(animator->IsPlaying());
}

TEST_F(AnimatorTest, MissingStateWarnsAndChangesNothing) {
  ASSERT_TRUE(animator->Play("OPEN"));
  Frames(1);
  // Created after the successful Play, so the single warning counted below belongs to the refused
  // one.
  LogCapture log;
  EXPECT_FALSE(animator->Play("CLOSE"));
  EXPECT_TRUE(log.Contains("\"CLOSE\""));
  EXPECT_EQ(log.Texts(LogLevel::WARNING).size(), 1u);
  EXPECT_EQ(animator->CurrentState(), "OPEN");
  EXPECT_FLOAT_EQ(animator->StateTime(), 0.25f);
  Frames(1);
  EXPECT_NEAR(box->transform.localPosition.x, 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, ScaledAnimatorFreezesAtTimeScaleZeroAndAnUnscaledOneRuns) {
  Object* other = rt.CreateObject("Other");
  auto* realTime = other->AddComponent<Animator>();
  // Both animators share one asset, yet one stands still while the other advances: the playing
  // time belongs to the animator.
  realTime->animation = animator->animation;
  realTime->unscaledTime = true;
  // At time scale zero the box stays at the first key, scale 1, while two real quarter seconds
  // take the other to the peak of 2.
  animator->Play("PULSE");
  realTime->Play("PULSE");
  rt.GetClock().timeScale = 0.0;
  Frames(2);
  EXPECT_EQ(box->transform.localScale, glm::vec3(1.0f));
  EXPECT_NEAR(other->transform.localScale.x, 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, EnablingPlaysTheDefaultStateFromItsBeginning) {
  animator->defaultState = "PULSE";
  // The default state starts on becoming active, so the box, active since SetUp, has to be
  // switched off first.
  box->SetActive(false);
  LogCapture log;
  EXPECT_FALSE(animator->Play("OPEN"));  // inactive: refused with a warning
  EXPECT_TRUE(log.Contains("not active"));
  box->SetActive(true);
  EXPECT_EQ(animator->CurrentState(), "PULSE");
  Frames(3);
  box->SetActive(false);
  Frames(2);
  EXPECT_FALSE(animator->IsPlaying());
  box->SetActive(true);
  // Checked before any frame runs: activation itself rewinds. Had the state gone on from 0.75 s,
  // the next frame would show scale 1 instead of 1.5.
  EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f);
  Frames(1);
  EXPECT_NEAR(box->transform.localScale.x, 1.5f, 1e-5f);
}

TEST_F(AnimatorTest, MissingTrackTargetsAreReportedAndTheRestPlays) {
  auto asset = Parse(R"({"states": {"S": {"tracks": [
    {"path": "Nowhere", "property": "position", "keys": [{"time": 0, "value": [1, 1, 1]}]},
    {"path": "Tab", "property": "alpha", "keys": [{"time": 0, "value": 0.5}]},
    {"path": "Lid", "property": "scale", "keys": [{"time": 0, "value": [3, 3, 3]}]}]}}})");
  animator->animation = asset;
  LogCapture log;
  // Targets are looked up during Play, so both reports are in the log before the first frame. Tab
  // exists but carries no Image for alpha to act on.
  ASSERT_TRUE(animator->Play("S"));
  EXPECT_TRUE(log.Contains("'Nowhere' is missing"));
  EXPECT_TRUE(log.Contains("'Tab' is missing an image"));
  Frames(1);
  EXPECT_EQ(lid->transform.localScale, glm::vec3(3.0f));
}

TEST(AnimationAsset, InvalidDescriptionsAreRefusedWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Each text is valid JSON, so it is FromJson that refuses it and not the parser. A negative time
  // counts as no time, and the number 1 does not pass for a boolean in "active" or "loop".
  const Case cases[] = {
      {R"([1, 2])", "\"states\""},
      {R"({"states": {"A": {"tracks": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]}}})",
       "unknown property \"colour\""},
      {R"({"states": {"A": {"tracks": [{"property": "alpha", "keys": []}]}}})", "has no keys"},
      {R"({"states": {"A": {"tracks": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]}}})",
       "no active value"},
      {R"({"states": {"A": {"tracks": [{"property": "scale", "keys": [{"time": -1, "value": [1, 1, 1]}]}]}}})",
       "no time"},
      {R"({"states": {"A": {"tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 1, "ease": "wobbly"}]}]}}})",
       "unknown ease \"wobbly\""},
      {R"({"states": {"A": {"loop": 1}}})", "\"loop\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(AnimationAsset::FromJson(Json::parse(c.json), error), nullptr) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
  }
}

TEST(AnimationAsset, LoadsFromTheStoreIntoATemplatesAnimator) {
  // The process id keeps test processes running at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("scrapbeat-anim-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Animations");
  std::ofstream(dir / "Animations/Box.json") << BOX;
  // Cut off in the middle, so the file exists but cannot be parsed.
  std::ofstream(dir / "Animations/Cut.json") << R"({"states": {"A": )";
  Resources::SetRoot(dir.string());
  // Has to come before Instantiate, since the template names its component type only by the string
  // "Animator".
  RegisterAnimTypes();
  {
    Runtime rt;
    Template t;
    t.path = "Test/Box";
    // There is no Shade here, which does no harm: PULSE, the state played, moves only the root.
    t.root = Json::parse(R"({"name": "Box", "children": [{"name": "Lid"}, {"name": "Tab"}],
      "components": [{"type": "Animator", "fields": {"animation": "@Animations/Box", "defaultState": "PULSE"}}]})");
    Object* box = Instantiate(t);
    ASSERT_NE(box, nullptr);
    auto* animator = box->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasState("OPEN"));
    rt.Frame(0.25);
    rt.Frame(0.25);
    // Nothing called Play: the default state started by itself, and two frames bring it to 0.5 s,
    // its peak.
    EXPECT_NEAR(box->transform.localScale.x, 2.0f, 1e-5f);
  }
  LogCapture log;
  EXPECT_EQ(Resources::Load<AnimationAsset>("Animations/Cut"), nullptr);
  EXPECT_TRUE(log.Contains("Animations/Cut.json"));
  std::filesystem::remove_all(dir);
}

}  // namespace

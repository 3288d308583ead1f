#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/PrefsStore.hpp"
#include "game/core/KVX.hpp"
#include "game/core/SingletonComponent.hpp"
#include "game/core/UserData.hpp"

using namespace game;

namespace {

class AudioManager : public SingletonComponent<AudioManager> {};
class GameManager : public SingletonComponent<GameManager> {};
class UIManager : public SingletonComponent<UIManager> {};

struct SingletonTest : ::testing::Test {
  void SetUp() override {
    AudioManager::ResetForNewRuntime();
    GameManager::ResetForNewRuntime();
    UIManager::ResetForNewRuntime();
  }
  engine::Runtime rt;
};

TEST_F(SingletonTest, CreatesANamedSurvivingObjectWhenNoneExists) {
  AudioManager* a = AudioManager::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetObject()->name, "(singleton) AudioManager");
  EXPECT_EQ(AudioManager::Instance(), a);
  rt.UnloadScene();
  rt.Frame(0.01);
  EXPECT_EQ(AudioManager::Instance(), a);
}

TEST_F(SingletonTest, WithTwoInTheSceneReturnsOneAndKeepsItAcrossLoads) {
  auto* first = rt.CreateObject("one")->AddComponent<AudioManager>();
  rt.CreateObject("two")->AddComponent<AudioManager>();
  EXPECT_EQ(AudioManager::Instance(), first);
  rt.UnloadScene();
  rt.Frame(0.01);
  EXPECT_EQ(AudioManager::Instance(), first);
  EXPECT_EQ(rt.Roots().size(), 1u);
}

TEST_F(SingletonTest, DestroyingOneTypeSilencesOnlyThatType) {
  rt.CreateObject("gm")->AddComponent<GameManager>();
  ASSERT_NE(GameManager::Instance(), nullptr);
  rt.Destroy(GameManager::Instance()->GetObject());
  rt.Frame(0.01);
  EXPECT_EQ(GameManager::Instance(), nullptr);
  EXPECT_EQ(rt.FindObjectOfType<GameManager>(), nullptr);  // and nothing was created
  EXPECT_NE(UIManager::Instance(), nullptr);
}

TEST(KVXTest, DebugSwitchSilencesOrdinaryAndWarningLinesOnly) {
  engine::LogCapture capture;
  KVX::isDebugBuild = false;
  KVX::Log("quiet");
  KVX::LogWarning("quiet too");
  KVX::LogError("loud");
  KVX::isDebugBuild = true;
  KVX::Log(42);
  EXPECT_FALSE(capture.Contains("quiet"));
  EXPECT_TRUE(capture.Contains("loud"));
  EXPECT_TRUE(capture.Contains("42"));
}

struct UserDataTest : ::testing::Test {
  engine::PrefsStore store;  // in memory
  void SetUp() override { engine::Prefs::Use(&store); }
  void TearDown() override { engine::Prefs::Use(nullptr); }
};

TEST_F(UserDataTest, FirstRunGivesTheNewPlayersRecordAndWritesNothing) {
  UserData d = UserData::Load();
  EXPECT_EQ(d, UserData{});
  EXPECT_TRUE(d.sound && d.vibrate && d.BGM);
  EXPECT_EQ(d.stage, 1);
  EXPECT_EQ(d.level, 1);
  EXPECT_EQ(d.currStage, 1);
  EXPECT_TRUE(d.tutorialControl && d.tutorialMatching && d.tutorialDrawing && d.tutorialFilling);
  EXPECT_FALSE(engine::Prefs::HasKey("_data"));
}

TEST_F(UserDataTest, StoredTextIsExactAndRoundTrips) {
  UserData d;
  d.BGM = false;
  d.stage = 3;
  d.tutorialControl = false;
  d.Save();
  EXPECT_EQ(
      engine::Prefs::GetString("_data"),
      R"({"sound":true,"vibrate":true,"BGM":false,"stage":3,"level":1,"currStage":1,)"
      R"("tutorialControl":false,"tutorialMatching":true,"tutorialDrawing":true,"tutorialFilling":true})");
  EXPECT_EQ(UserData::Load(), d);
}

TEST_F(UserDataTest, UnreadableStoredRecordsFallBackMemberByMember) {
  struct Case {
    const char* stored;
    int stage;
    bool sound;
  };
  Case cases[] = {
      {"not json", 1, true},
      {"[1,2,3]", 1, true},
      {R"({"stage":4})", 4, true},                      // missing members keep defaults
      {R"({"stage":"four","sound":false})", 1, false},  // a bad member leaves the rest
      {R"({"stage":99})", 9, true},                     // out of range: brought back within the stages
  };
  for (const auto& c : cases) {
    engine::Prefs::SetString("_data", c.stored);
    engine::LogCapture capture;
    UserData d = UserData::Load();
    EXPECT_EQ(d.stage, c.stage) << c.stored;
    EXPECT_EQ(d.sound, c.sound) << c.stored;
    EXPECT_EQ(engine::Prefs::GetString("_data"), c.stored) << "never overwritten by a load";
  }
}

}  // namespace

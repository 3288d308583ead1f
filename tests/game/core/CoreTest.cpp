/*
 * Tests three pieces of the game's core: components with one shared instance per type, the log
 * switch, and the player record kept in the preferences. The singleton tests create, unload and
 * destroy objects in a fresh runtime and look at what Instance returns afterwards. The record
 * tests put text under the "_data" key of an in-memory store, load it, and compare both the
 * resulting record and the stored value. Singleton state, the log switch and the current store are
 * all reached statically, so fixtures and tests set them up or put them back.
 */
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
  // What a singleton type remembers is not tied to the runtime member below. Without the reset, a
  // type silenced by one test would still return null in the next.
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
  // Unloading the scene must not take the object with it; the frame lets the unload finish before
  // the instance is compared again.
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
  // Only the instance that was handed out survives the unload. The object "two" goes with the
  // scene, which leaves one root.
  EXPECT_EQ(rt.Roots().size(), 1u);
}

TEST_F(SingletonTest, DestroyingOneTypeSilencesOnlyThatType) {
  rt.CreateObject("gm")->AddComponent<GameManager>();
  ASSERT_NE(GameManager::Instance(), nullptr);
  // After this, Instance returns null instead of creating a replacement, unlike the first test,
  // where no instance had existed yet. UIManager was not destroyed and is still created on demand.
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
  // The switch is static, so it is turned on again before the test ends. The number logged next
  // also shows that ordinary lines come back.
  KVX::isDebugBuild = true;
  KVX::Log(42);
  EXPECT_FALSE(capture.Contains("quiet"));
  EXPECT_TRUE(capture.Contains("loud"));
  EXPECT_TRUE(capture.Contains("42"));
}

struct UserDataTest : ::testing::Test {
  engine::PrefsStore store;  // in memory
  void SetUp() override { engine::Prefs::Use(&store); }
  // Prefs is given a pointer to the store member, so it has to be detached before the fixture is
  // destroyed.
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
  // Loading must not create the key: defaults reach the store only through Save.
  EXPECT_FALSE(engine::Prefs::HasKey("_data"));
}

TEST_F(UserDataTest, StoredTextIsExactAndRoundTrips) {
  UserData d;
  d.BGM = false;
  d.stage = 3;
  d.tutorialControl = false;
  d.Save();
  // Compares the whole text, so a renamed, reordered or dropped member fails here even if Save and
  // Load still agree with each other.
  EXPECT_EQ(
      engine::Prefs::GetString("_data"),
      R"({"sound":true,"vibrate":true,"BGM":false,"stage":3,"level":1,"currStage":1,)"
      R"("tutorialControl":false,"tutorialMatching":true,"tutorialDrawing":true,"tutorialFilling":true})");
  EXPECT_EQ(UserData::Load(), d);
}

TEST_F(UserDataTest, RecordsNotLoadedAsStoredFallBackMemberByMemberAndSaySo) {
  // One stored text with the stage and sound expected from it, and whether the load has to log a
  // complaint.
  struct Case {
    const char* stored;
    int stage;
    bool sound;
    bool logged;
  };
  // The large numbers would look plausible if they wrapped: 4294967300 is 2^32 + 4 and would
  // become stage 4, and -2147483649 would become 2147483647 and be limited to 9. Both must give
  // the default 1 instead, whereas 99 fits an int and is limited to 9.
  Case cases[] = {
      {"not json", 1, true, true},
      {"[1,2,3]", 1, true, true},
      {"7", 1, true, true},
      {R"({"stage":4})", 4, true, false},                     // missing members keep defaults
      {R"({"stage":4.0,"sound":false})", 4, false, false},    // a whole number written as a float
      {R"({"stage":"four","sound":false})", 1, false, true},  // a bad member leaves the rest
      {R"({"stage":99})", 9, true, true},                     // brought back within the stages
      {R"({"stage":0})", 1, true, true},
      {R"({"stage":-2147483649})", 1, true, true},  // beyond the integer, not wrapped
      {R"({"stage":4294967300})", 1, true, true},
      {R"({"stage":18446744073709551615})", 1, true, true},
      {R"({"stage":1e10,"sound":false})", 1, false, true},  // no undefined float conversion
      {R"({"stage":-1e300})", 1, true, true},
      {R"({"stage":2147483648.0})", 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::Prefs::SetString("_data", c.stored);
    engine::LogCapture capture;
    UserData d = UserData::Load();
    EXPECT_EQ(d.stage, c.stage);
    EXPECT_EQ(d.sound, c.sound);
    EXPECT_EQ(capture.Count("Stored player record \"_data\"") > 0, c.logged);
    EXPECT_EQ(engine::Prefs::GetString("_data"), c.stored) << "never overwritten by a load";
  }
}

TEST_F(UserDataTest, ARecordStoredAsANumberIsLoggedAndLeftAlone) {
  // The key exists but holds an integer instead of text. The load gives the default record, and
  // the 3 is still there afterwards.
  engine::Prefs::SetInt("_data", 3);
  engine::LogCapture capture;
  EXPECT_EQ(UserData::Load(), UserData{});
  EXPECT_TRUE(capture.Contains("Stored player record \"_data\" is not JSON text"));
  EXPECT_EQ(engine::Prefs::GetInt("_data"), 3);
}

}  // namespace

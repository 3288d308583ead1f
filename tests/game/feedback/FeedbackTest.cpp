// Haptics, particle effects, the environment's material cycle and the audio manager's operations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/PrefsStore.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/core/GameManager.hpp"
#include "game/environment/ResourceManager.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/feedback/ParticleManager.hpp"
#include "game/feedback/VibrateController.hpp"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Each request is recorded with its length; the device vibrates only on a phone with the
// vibration setting on.
TEST(HapticsTest, PatternsAndTimedVibrationsFollowThePhoneAndTheSetting) {
  // The platform is shared by the whole process, so the value found here is put back at the end;
  // otherwise later tests would run as whatever device the table finished on.
  const engine::RuntimePlatform saved = engine::Application::Platform();
  engine::Runtime rt;
  auto* controller = rt.CreateObject("vibrate")->AddComponent<VibrateController>();
  const struct {
    engine::RuntimePlatform platform;
    bool setting;
    bool vibrates;
  } devices[] = {
      {engine::RuntimePlatform::ANDROID, true, true},
      {engine::RuntimePlatform::IPHONE, true, true},
      {engine::RuntimePlatform::ANDROID, false, false},
      {engine::RuntimePlatform::WINDOWS_EDITOR, true, false},
      {engine::RuntimePlatform::DESKTOP, true, false},
  };
  // Patterns take their length from the kind of haptic, and two kinds may share one: MEDIUM and
  // SUCCESS both last 100 ms. The timed requests go through the controller and must arrive with
  // the very number passed in, such as 320.
  const struct {
    std::function<void()> request;
    const char* name;
    std::int64_t milliseconds;
  } requests[] = {
      {[] { Haptic(HAPTICS::LIGHT); }, "Pattern", 50},
      {[] { Haptic(HAPTICS::MEDIUM); }, "Pattern", 100},
      {[] { Haptic(HAPTICS::HEAVY); }, "Pattern", 250},
      {[] { Haptic(HAPTICS::SUCCESS); }, "Pattern", 100},
      {[controller] { controller->Vib(320); }, "Timed", 320},
      {[controller] { controller->DoVibrate(1500); }, "Timed", 1500},
  };
  for (const auto& device : devices) {
    engine::Application::Platform(device.platform);
    engine::Haptics::Enabled(device.setting);
    for (const auto& r : requests) {
      r.request();
      // Read straight after the request, so the newest record is the one that request made.
      const engine::RecordedCall& call = engine::Haptics::Calls().back();
      SCOPED_TRACE(std::string(engine::Application::PlatformName(device.platform)) + " " + r.name);
      EXPECT_EQ(call.name, r.name);
      EXPECT_EQ(call.params["milliseconds"], r.milliseconds);
      // The record exists even where nothing vibrates; only this flag differs. Android with the
      // setting off still logs 250 ms for HEAVY, with vibrated false.
      EXPECT_EQ(call.params["vibrated"], device.vibrates);
    }
  }
  engine::Haptics::Enabled(true);
  engine::Application::Platform(saved);
}

// A store of its own with one effect template, "Spark".
class ParticleTest : public ::testing::Test {
 protected:
  // The template loader and render types are registered before any effect is started, since
  // Spark.json can only become an object with a SpriteRenderer once both are known.
  void SetUp() override {
    engine::Log::Echo(false);
    ParticleManager::ResetForNewRuntime();
    engine::RegisterTemplateLoader();
    engine::RegisterRenderTypes();
    fs::create_directories(store_ / "Prefabs" / "VFX");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the resource root points at it.
    std::ofstream(store_ / "Prefabs" / "VFX" / "Spark.json")
        << R"({"name": "Spark", "components": [{"type": "SpriteRenderer"}]})";
    savedRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(store_.string());
    engine::Resources::WaitOnPoll(true);
    particles = rt.CreateObject("ParticleManager")->AddComponent<ParticleManager>();
  }
  // The time scale is reset here as well as in the test, because a failed ASSERT during the pause
  // would leave the test early and freeze game time for the tests after it.
  void TearDown() override {
    engine::Time::TimeScale(1.0f);
    engine::Resources::WaitOnPoll(false);
    engine::Resources::SetRoot(savedRoot_);
    fs::remove_all(store_);
  }
  // Steps in whole frames of 0.02 s, so a length that is no multiple of 0.02 is rounded up to the
  // next frame. The checks therefore keep well away from the moment an effect ends.
  void Run(double seconds) {
    for (double t = 0.0; t < seconds; t += 0.02) rt.Frame(0.02);
  }
  // Spark is the only thing in this fixture with a sprite, so the number of positions is the
  // number of effects on show. Their order is not relied on.
  std::vector<glm::vec3> Shown() const {
    std::vector<glm::vec3> at;
    for (auto* sprite : rt.FindObjectsOfType<engine::SpriteRenderer>())
      at.push_back(sprite->GetTransform().Position());
    return at;
  }

  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  fs::path store_ = fs::temp_directory_path() / ("scrapbeat-particles-" + std::to_string(::getpid()));
  std::string savedRoot_;
  engine::Runtime rt;
  ParticleManager* particles = nullptr;
};

TEST_F(ParticleTest, TwoEffectsAtOnceEachLiveTheirTimeWhereTheyWereStarted) {
  particles->StartParticle("Spark", {1, 2, 0}, glm::quat(1, 0, 0, 0), 1.0f);
  particles->StartParticle("Spark", {-3, 0, 0}, glm::quat(1, 0, 0, 0), 2.0f);
  Run(0.3);
  std::vector<glm::vec3> shown = Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(std::find(shown.begin(), shown.end(), glm::vec3(1, 2, 0)), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), glm::vec3(-3, 0, 0)), shown.end());
  // About 1.3 s have passed: the effect of 1 s is over and the one of 2 s is not. The last run
  // goes on to about 2.3 s, past both.
  Run(1.0);
  // An ASSERT rather than an EXPECT, because the next line indexes the list and must not be
  // reached when it is empty.
  ASSERT_EQ(Shown().size(), 1u) << "the shorter one is gone";
  EXPECT_EQ(Shown()[0], glm::vec3(-3, 0, 0));
  Run(1.0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ParticleTest, AnEffectIsHeldWhileTheGameIsPausedAndAMissingOneShowsNothing) {
  particles->StartParticle("Spark", {0, 0, 0}, glm::quat(1, 0, 0, 0), 0.5f);
  particles->StartParticle("Missing", {0, 0, 0}, glm::quat(1, 0, 0, 0), 0.5f);
  Run(0.2);
  ASSERT_EQ(Shown().size(), 1u);
  engine::Time::TimeScale(0.0f);
  // About 0.2 s of the 0.5 s are used up before the pause. Three seconds at scale zero add
  // nothing, and the second that follows covers the remaining 0.3 s.
  Run(3.0);
  EXPECT_EQ(Shown().size(), 1u) << "its lifetime is game time";
  engine::Time::TimeScale(1.0f);
  Run(1.0);
  EXPECT_TRUE(Shown().empty());
}

// The environment's material: the stored index at start-up, the next one at each stage advance,
// wrapping round, and kept for the next run.
TEST(MaterialCycleTest, AdvancesWrapsAndIsRestoredOnTheNextRun) {
  engine::Log::Echo(false);
  const fs::path folder = fs::temp_directory_path() / ("scrapbeat-materials-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The materials are all alike and are told apart by pointer, so they are made once, outside the
  // runs, for both runs to compare against.
  std::vector<std::shared_ptr<engine::Material>> materials;
  for (int i = 0; i < 3; ++i) materials.push_back(std::make_shared<engine::Material>());
  // Plays one run of the game from start to exit: a new store on the same folder, a reset manager
  // and a fresh runtime. Only what was flushed to the folder can reach the next run. The flush has
  // to come before the store is detached, and the store is detached before it goes out of scope.
  auto run = [&](const std::function<void(ResourceManager&, engine::MeshRenderer&)>& play) {
    engine::PrefsStore store(folder.string());
    engine::Prefs::Use(&store);
    ResourceManager::ResetForNewRuntime();
    engine::Runtime rt;
    auto* stage = rt.CreateObject("stage")->AddComponent<engine::MeshRenderer>();
    auto* resources = rt.CreateObject("resources")->AddComponent<ResourceManager>();
    resources->environmentMaterial = materials;
    resources->environmentStage = stage;
    play(*resources, *stage);
    engine::Prefs::Flush();
    engine::Prefs::Use(nullptr);
  };
  run([&](ResourceManager& resources, engine::MeshRenderer& stage) {
    resources.LoadEnvironmentMaterial();
    EXPECT_EQ(stage.material, materials[0]) << "nothing stored: the first";
    // From index 0 the three materials give 1, 2, back to 0, then 1. Ending on 1 rather than 0
    // lets the second run tell a restored index from a default one.
    for (int expected : {1, 2, 0, 1}) {
      resources.SetEnvironmentMaterial();
      EXPECT_EQ(stage.material, materials[static_cast<std::size_t>(expected)]);
      // The fallback of -1 is no valid index, so a missing key cannot pass for a stored 0.
      EXPECT_EQ(engine::Prefs::GetInt(ResourceManager::KEY, -1), expected);
    }
  });
  run([&](ResourceManager& resources, engine::MeshRenderer& stage) {
    resources.LoadEnvironmentMaterial();
    EXPECT_EQ(stage.material, materials[1]) << "the next run starts where the last one was";
    engine::Prefs::SetInt(ResourceManager::KEY, 7);
    resources.LoadEnvironmentMaterial();
    EXPECT_EQ(stage.material, materials[0]) << "an index beyond the list starts the cycle again";
  });
  fs::remove_all(folder);
}

// The audio manager with the shipped effects, on a record of its own.
class AudioManagerTest : public ::testing::Test {
 protected:
  // The preferences are in use before the managers are created, so settings they read or write go
  // to this fixture's store.
  void SetUp() override {
    engine::Log::Echo(false);
    GameManager::ResetForNewRuntime();
    AudioManager::ResetForNewRuntime();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    engine::Prefs::Use(&store_);
    engine::AudioSystem::RegisterLoader(48000);
    savedRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(std::string(SCRAPBEAT_SOURCE_DIR) + "/assets");
    engine::Resources::WaitOnPoll(true);
    rt.AddSystem<engine::AudioSystem>(engine::AudioSinkKind::NONE, 48000);
    gm = rt.CreateObject("GameManager")->AddComponent<GameManager>();
    audio = rt.CreateObject("AudioManager")->AddComponent<AudioManager>();
    engine::TaskHandle preload = audio->StartTask(audio->Preload());
    // Preloading advances only with frames. The cap of 500 makes a load that never ends fail the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 500 && preload.Running(); ++i) rt.Frame(0.02);
    ASSERT_FALSE(preload.Running());
  }
  void TearDown() override {
    engine::Resources::WaitOnPoll(false);
    engine::Resources::SetRoot(savedRoot_);
    engine::Prefs::Use(nullptr);
    fs::remove_all(folder_);
  }
  // Comparing the kind as well as the flag makes sure the last entry belongs to this request and
  // not to an earlier one.
  bool Played(SFX sfx) {
    audio->PlaySFX(sfx);
    return audio->PlayedEffects().back().sfx == sfx && audio->PlayedEffects().back().played;
  }

  // Must stay declared before store_, whose initialiser reads it: members are built in the order
  // of declaration.
  fs::path folder_ = fs::temp_directory_path() / ("scrapbeat-audio-" + std::to_string(::getpid()));
  engine::PrefsStore store_{folder_.string()};
  std::string savedRoot_;
  engine::Runtime rt;
  GameManager* gm = nullptr;
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, EveryEffectOfTheTablePlaysAndNothingElse) {
  for (SFX sfx : {SFX::ACCEPT, SFX::DECLINE, SFX::WIN, SFX::LOSE, SFX::DRAG, SFX::DRAGCOMPLETE})
    EXPECT_TRUE(Played(sfx)) << static_cast<int>(sfx);
  EXPECT_FALSE(Played(SFX::DEFAULT)) << "no slot of its own";
  EXPECT_EQ(audio->PlayedEffects().size(), 7u) << "each request is kept, played or not";
}

// MuteSound(true) turns the effects off and stores it; MuteBGM(true) turns the music on: the two
// read the opposite way round.
TEST_F(AudioManagerTest, TheSoundAndMusicSwitchesAndTheirDirections) {
  audio->MuteSound(true);
  EXPECT_FALSE(gm->Sound());
  EXPECT_FALSE(Played(SFX::ACCEPT));
  audio->MuteSound(false);
  EXPECT_TRUE(gm->Sound());
  EXPECT_TRUE(Played(SFX::ACCEPT));
  // Set on the game manager directly, past the audio manager, to show that playing consults the
  // setting itself. It also leaves sound off, which the stored text is checked for below.
  gm->Sound(false);
  EXPECT_FALSE(Played(SFX::ACCEPT)) << "the stored setting decides";
  audio->MuteBGM(false);
  EXPECT_FALSE(gm->BGM());
  audio->MuteBGM(true);
  EXPECT_TRUE(gm->BGM());
  engine::Prefs::Flush();
  const std::string stored = engine::Prefs::GetString("_data", "");
  // A plain text search, so it depends on the JSON being written without a space after the colon.
  EXPECT_NE(stored.find("\"sound\":false"), std::string::npos) << stored;
  EXPECT_NE(stored.find("\"BGM\":true"), std::string::npos) << stored;
}

}  // namespace

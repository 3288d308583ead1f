// Stickers dragged by the pointer over real trigger colliders: the drop's verdict, the overlap
// count, the allowed-area flag and the tint.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/assets/Resources.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/PrefsStore.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/GameManager.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/feedback/Chronos.hpp"
#include "game/feedback/ParticleManager.hpp"
#include "game/gameplay/CollideCheck.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/PlayerControl.hpp"
#include "game/gameplay/StickerLift.hpp"
#include "game/ui/UIManager.hpp"

using namespace game;

namespace {

constexpr glm::vec4 RED{1, 0, 0, 1}, WHITE{1, 1, 1, 1};

// A 100 x 100 pixel screen showing x and y from -5 to 5 through an orthographic main camera; a
// page whose allowed area covers x < 3, with a border strip at y = 1.2 and a placed sticker at
// (2, 0); the dragged sticker rests off the page at (4, -3), as in the pencil case. Managers are
// present but make no start-up of their own.
class DragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Echo(false);
    GameManager::ResetForNewRuntime();
    UIManager::ResetForNewRuntime();
    AudioManager::ResetForNewRuntime();
    ParticleManager::ResetForNewRuntime();
    Chronos::ResetForNewRuntime();
    engine::Prefs::Use(&store);
    savedRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(emptyStore.string());
    engine::Resources::WaitOnPoll(true);
    savedWidth_ = engine::Screen::Width();
    savedHeight_ = engine::Screen::Height();
    engine::Screen::SetResolution(100, 100);
    rt.AddSystem<engine::AudioSystem>(engine::AudioSinkKind::NONE, 48000);
    physics.Pointer().SetRaySource([](glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) {
      engine::Ray ray = engine::Camera::Main()->ScreenPointToRay(screen);
      origin = ray.origin;
      direction = ray.direction;
      return true;
    });
    engine::Object* eye = rt.CreateObject("camera");
    eye->tag = "MainCamera";
    eye->transform.localPosition = {0, 0, -10};
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;

    gm = rt.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->TutorialControl(false);
    gm->TutorialMatching(false);
    audio = rt.CreateObject("AudioManager")->AddComponent<AudioManager>();
    audio->Enabled(false);
    rt.CreateObject("ParticleManager")->AddComponent<ParticleManager>();
    // The start-up runs on a store without screens or levels, so that the input gate opens; the
    // page is then put in play by hand.
    ui = rt.CreateObject("UIManager")->AddComponent<UIManager>();
    for (int i = 0; i < 500 && !(ui->Ready() && ui->InputOpen()); ++i) Frame();
    ASSERT_TRUE(ui->Ready() && ui->InputOpen());
    ui->currState = UISTATE::INGAME;
    gm->IsGameplay(true);

    Static("area", "InsideArea", {-2, 0}, {10, 10});
    Static("border", "Border", {-2, 1.2f}, {10, 0.5f});
    Static("placed sticker", "Item", {2, 0}, {1, 1});
    sticker = Sticker({4, -3});
    Frame();
  }
  void TearDown() override {
    engine::Resources::WaitOnPoll(false);
    engine::Resources::SetRoot(savedRoot_);
    engine::Prefs::Use(nullptr);
    engine::Screen::SetResolution(savedWidth_, savedHeight_);
  }

  void Static(const char* name, const char* tag, glm::vec2 at, glm::vec2 size) {
    engine::Object* o = rt.CreateObject(name);
    o->tag = tag;
    o->transform.localPosition = glm::vec3(at, 0.0f);
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->size = size;
    box->isTrigger = true;
  }
  // A sticker as levels build them: the root drags and takes the presses, its first child holds
  // the sprite, the body and the item, and a child of that the trigger and the overlap check.
  PlayerControl* Sticker(glm::vec2 at) {
    engine::Object* root = rt.CreateObject("sticker");
    root->transform.localPosition = glm::vec3(at, 0.0f);
    auto* control = root->AddComponent<PlayerControl>();
    root->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    engine::Object* body = rt.CreateObject("item", root);
    body->AddComponent<engine::SpriteRenderer>();
    body->AddComponent<engine::Rigidbody2D>();
    body->AddComponent<Item>();
    engine::Object* trigger = rt.CreateObject("trigger", body);
    trigger->transform.localPosition.z = 0.01f;  // behind the root's collider, which takes the press
    trigger->tag = "Item";
    auto* box = trigger->AddComponent<engine::BoxCollider2D>();
    box->size = {1, 1};
    box->isTrigger = true;
    trigger->AddComponent<CollideCheck>();
    return control;
  }

  void Frame() { rt.Frame(engine::Clock::PHYSICS_STEP); }  // one physics step each
  static glm::vec2 Screen(glm::vec2 world) { return (world / 5.0f + 1.0f) * 50.0f; }
  void Push(engine::InputEvent::Kind kind, glm::vec2 world) {
    rt.GetInput().queue.push_back({kind, Screen(world), 0});
    Frame();
  }
  void Press(glm::vec2 at) { Push(engine::InputEvent::Kind::POINTER_DOWN, at); }
  // A held sticker rides StickerLift::LIFT above the finger once it has risen, so the finger goes
  // that far below where the sticker is wanted; the rise is waited out, and a last step tells the
  // sticker's triggers where it is now.
  static glm::vec2 Finger(glm::vec2 sticker) { return sticker - glm::vec2(0.0f, StickerLift::LIFT); }
  void Wait(float seconds) {
    for (float t = 0.0f; t < seconds; t += static_cast<float>(engine::Clock::PHYSICS_STEP)) Frame();
  }
  void MoveTo(glm::vec2 at) {
    Push(engine::InputEvent::Kind::POINTER_MOVE, Finger(at));
    Wait(StickerLift::RISE_SECONDS);
    Frame();
  }
  // Let go where the sticker is; a refused one has glided back and an accepted one settled after.
  void Release(glm::vec2 at) {
    Push(engine::InputEvent::Kind::POINTER_UP, Finger(at));
    Wait(std::max(StickerLift::GLIDE_SECONDS, StickerLift::SETTLE_SECONDS));
  }
  void Drag(glm::vec2 from, glm::vec2 to) {
    Press(from);
    MoveTo(to);
    Release(to);
  }

  glm::vec2 Where() const { return glm::vec2(sticker->GetObject()->transform.Position()); }
  SFX LastEffect() const { return audio->PlayedEffects().back().sfx; }
  float Volume() const { return sticker->GetItem()->ItemBeat()->Volume(); }

  engine::PrefsStore store;
  engine::Runtime rt;
  engine::Physics2D& physics = engine::Physics2D::Ensure(rt);
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  AudioManager* audio = nullptr;
  PlayerControl* sticker = nullptr;
  int savedWidth_ = 0, savedHeight_ = 0;
  std::string savedRoot_;
  std::filesystem::path emptyStore = std::filesystem::temp_directory_path() / "scrapbeat-drag-test-no-assets";
};

TEST_F(DragTest, AFreeDropInsideTheAreaStaysAndAnOverlappingOneFliesBack) {
  Drag({4, -3}, {-1, -1});
  EXPECT_TRUE(sticker->IsComplete());
  EXPECT_NEAR(glm::distance(Where(), glm::vec2(-1, -1)), 0.0f, 1e-4f);
  EXPECT_EQ(LastEffect(), SFX::DRAGCOMPLETE);
  EXPECT_EQ(sticker->sprite->color, WHITE);
  EXPECT_GT(Volume(), 0.0f);  // its beat layer fades in

  // Picked up again and dropped half over the placed sticker: red, refused, back where it lay
  // when enabled, unplaced.
  Press({-1, -1});
  MoveTo({1.5f, 0});
  EXPECT_EQ(sticker->collide, 1);
  EXPECT_EQ(sticker->sprite->color, RED);
  Release({1.5f, 0});
  EXPECT_FALSE(sticker->IsComplete());
  EXPECT_NEAR(glm::distance(Where(), glm::vec2(4, -3)), 0.0f, 1e-4f);
  EXPECT_EQ(LastEffect(), SFX::DECLINE);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(Volume(), 0.0f);
}

TEST_F(DragTest, LeavingTheAreaDuringTheDragGetsTheDropRefused) {
  Press({4, -3});
  MoveTo({0, -3});
  EXPECT_TRUE(sticker->insideArea);
  MoveTo({4.5f, 2});
  EXPECT_FALSE(sticker->insideArea);
  Release({4.5f, 2});
  EXPECT_FALSE(sticker->IsComplete());
  EXPECT_EQ(LastEffect(), SFX::DECLINE);
  EXPECT_EQ(sticker->sprite->color, WHITE) << "only stickers and borders tint";
}

TEST_F(DragTest, TheTintFollowsTheOverlapsDuringTheDrag) {
  Press({4, -3});
  MoveTo({-2, 1.2f});  // over the border
  EXPECT_EQ(sticker->collide, 1);
  EXPECT_EQ(sticker->sprite->color, RED);
  MoveTo({1.7f, 0.6f});  // over the border and the placed sticker
  EXPECT_EQ(sticker->collide, 2);
  MoveTo({1.7f, 0});  // off the border, still on the sticker: red stays
  EXPECT_EQ(sticker->collide, 1);
  EXPECT_EQ(sticker->sprite->color, RED);
  MoveTo({0, 0});  // free again
  EXPECT_EQ(sticker->collide, 0);
  EXPECT_EQ(sticker->sprite->color, WHITE);
  Release({0, 0});
  EXPECT_TRUE(sticker->IsComplete());
}

TEST_F(DragTest, AnOverlapFromBeforeThePressIsNotCounted) {
  // Laid over the placed sticker by the level, then picked up: the count starts afresh at the
  // press, so leaving that overlap goes below zero and still counts as free.
  sticker->GetObject()->transform.Position({1.5f, 0, 0});
  Frame();
  Press({1.5f, 0});
  EXPECT_EQ(sticker->collide, 0);
  MoveTo({-1, 0});
  EXPECT_EQ(sticker->collide, -1);
  Release({-1, 0});
  EXPECT_TRUE(sticker->IsComplete());
}

TEST_F(DragTest, PressesAreIgnoredOutsidePlayAndForTheTutorialsLockedStickers) {
  const struct {
    const char* what;
    UISTATE state;
    bool gameplay;
    bool locked;
  } cases[] = {
      {"the pause screen is up", UISTATE::PAUSE, true, false},
      {"the opening has not ended", UISTATE::INGAME, false, false},
      {"the tutorial holds it back", UISTATE::INGAME, true, true},
  };
  for (const auto& c : cases) {
    ui->currState = c.state;
    gm->IsGameplay(c.gameplay);
    sticker->IsTutorial(c.locked);
    std::size_t effects = audio->PlayedEffects().size();
    Drag({4, -3}, {-1, -1});
    EXPECT_NEAR(glm::distance(Where(), glm::vec2(4, -3)), 0.0f, 1e-4f) << c.what;
    EXPECT_FALSE(sticker->IsComplete()) << c.what;
    EXPECT_EQ(audio->PlayedEffects().size(), effects) << c.what;
  }
}

// A fast display runs frames without a physics step. A sticker moved onto the placed one in the
// frame before its release, which runs no step either, is still refused: its verdict waits for the
// step that sees where it was let go.
TEST_F(DragTest, ADropIsJudgedOnTheOverlapsWhereItWasLetGo) {
  Press({4, -3});
  MoveTo({-1, -1});
  ASSERT_EQ(sticker->collide, 0);
  auto stepless = [&](engine::InputEvent::Kind kind, glm::vec2 at) {
    rt.GetInput().queue.push_back({kind, Screen(Finger(at)), 0});
    rt.Frame(0.0);
  };
  stepless(engine::InputEvent::Kind::POINTER_MOVE, {1.5f, 0});
  stepless(engine::InputEvent::Kind::POINTER_UP, {1.5f, 0});
  EXPECT_FALSE(sticker->IsComplete()) << "no verdict before a step has seen the drop";
  Wait(std::max(StickerLift::GLIDE_SECONDS, StickerLift::SETTLE_SECONDS));
  EXPECT_FALSE(sticker->IsComplete());
  EXPECT_EQ(LastEffect(), SFX::DECLINE);
  EXPECT_NEAR(glm::distance(Where(), glm::vec2(4, -3)), 0.0f, 1e-4f);
}

// A refused sticker caught while it glides back and then let go by an interruption (a pause)
// returns to the pencil case, not to where it was caught.
TEST_F(DragTest, AStickerCaughtOnItsWayBackAndInterruptedReturnsToItsRestingSpot) {
  Press({4, -3});
  MoveTo({1.5f, 0});
  Push(engine::InputEvent::Kind::POINTER_UP, Finger({1.5f, 0}));
  Frame();  // a little way back
  const glm::vec2 caught = Where();
  ASSERT_GT(glm::distance(caught, glm::vec2(4, -3)), 0.5f);
  Push(engine::InputEvent::Kind::POINTER_DOWN, caught);
  ASSERT_TRUE(sticker->CanDrag());
  ui->currState = UISTATE::PAUSE;
  Frame();
  ui->currState = UISTATE::INGAME;
  Wait(StickerLift::GLIDE_SECONDS);
  EXPECT_FALSE(sticker->IsComplete());
  EXPECT_NEAR(glm::distance(Where(), glm::vec2(4, -3)), 0.0f, 1e-4f);
}

// The beat layer fades in by a quarter every half second and out by a quarter every 0.15 s, in
// real time; a new fade replaces the one under way.
TEST_F(DragTest, TheBeatLayerFadesInAndOutInItsSteps) {
  Item* item = sticker->GetItem();
  const struct {
    float from, to, seconds, volume;
  } cases[] = {
      {0.0f, 1.0f, 0.01f, 0.25f}, {0.0f, 1.0f, 0.55f, 0.5f}, {0.0f, 1.0f, 2.0f, 1.0f},
      {1.0f, 0.0f, 0.01f, 0.75f}, {1.0f, 0.0f, 0.2f, 0.5f},  {1.0f, 0.0f, 1.0f, 0.0f},
      {0.5f, 0.3f, 0.01f, 0.25f},  // anything but exactly 1 fades out
  };
  engine::Time::TimeScale(0.0f);  // real time: a frozen page still fades
  for (const auto& c : cases) {
    item->BeatVolume(c.from == 1.0f ? 1.0f : 0.0f);
    Wait(2.0f);
    item->ItemBeat()->Volume(c.from);
    item->BeatVolume(c.to);
    Wait(c.seconds);
    EXPECT_FLOAT_EQ(Volume(), c.volume) << c.from << " to " << c.to << " after " << c.seconds << " s";
  }
  engine::Time::TimeScale(1.0f);
}

}  // namespace

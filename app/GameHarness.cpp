/*
 * Plays the running game as a player would, by pushing pointer and key events and stepping frames,
 * and reports its state as JSON. World positions pass through the main camera to become screen
 * points, and Covered tells whether a press there would reach its aim. Click and Place build on
 * these, FinishLevel chains them into a whole level, and RunAutoplay repeats that, while the
 * script commands offer the steps singly. Failures come back as false, usually with a reason in
 * the error argument. Stepping frames can replace the level, so helpers look up game objects
 * afresh.
 */
#include "GameHarness.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "MemoryReport.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioSink.hpp"
#include "engine/backend/headless/Harness.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/AndroidPlugin.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/MobileAnalytics.hpp"
#include "engine/platform/Notifications.hpp"
#include "engine/platform/SocialSdk.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/platform/VideoPlayer.hpp"
#include "engine/platform/WebRequests.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "engine/platform/sdk/AttributionSdk.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/EventRouter.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/WidgetQueries.hpp"
#include "game/core/GameManager.hpp"
#include "game/drawing/CheckPixel.hpp"
#include "game/drawing/DrawLine.hpp"
#include "game/drawing/FillingSprite.hpp"
#include "game/drawing/Screenshot.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/gameplay/BaseDiary.hpp"
#include "game/gameplay/GrooveLayer.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/gameplay/PencilCase.hpp"
#include "game/gameplay/PlayerControl.hpp"
#include "game/gameplay/StickerLift.hpp"
#include "game/ui/UIGameplay.hpp"
#include "game/ui/UIManager.hpp"
#include "game/ui/UIResult.hpp"

namespace app {

namespace {

using engine::InputEvent;
using engine::ScriptDriver;
using Args = std::vector<std::string>;

// The key of the bot's stream among those derived from the game's seed.
constexpr std::uint64_t BOT_STREAM = 0xB07;

// A manager that exists already; the harness never creates one by looking.
template <class T>
T* Find() {
  return engine::Runtime::Current().FindObjectOfType<T>();
}

// The zero is the key field, which pointer events do not use. Callers step a frame after each
// push, so that the game sees the events one frame apart.
void Push(InputEvent::Kind kind, glm::vec2 screen) {
  engine::Input::Push({kind, screen, 0});
}

// Depth is dropped. The result is empty when there is no main camera, so callers have to test it
// before pushing an event.
std::optional<glm::vec2> WorldToScreen(glm::vec3 world) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return std::nullopt;
  glm::vec3 s = camera->WorldToScreenPoint(world);
  return glm::vec2(s.x, s.y);
}

// The point on the z = 0 plane under world (x, y), as seen through the main camera.
std::optional<glm::vec2> PlaneToScreen(double x, double y) {
  return WorldToScreen({static_cast<float>(x), static_cast<float>(y), 0.0f});
}

// Presses at `from`, moves in even steps over `seconds` and releases at `to`.
void Drag(ScriptDriver& d, glm::vec2 from, glm::vec2 to, double seconds) {
  // The press gets a frame of its own before the first move, so the game can pick up what lies
  // under the pointer before it travels.
  Push(InputEvent::Kind::POINTER_DOWN, from);
  d.Step();
  // At 0.02 s a frame, 0.25 s gives 12.5, rounded up to 13 moves. The minimum of two keeps even a
  // drag of zero seconds a movement over frames.
  int frames = std::max(2, static_cast<int>(std::ceil(seconds / d.FrameDelta())));
  for (int i = 1; i <= frames; ++i) {
    // i runs from 1 to frames, so the first move already leaves the start and the last lands
    // exactly on `to`; the release then happens where the pointer already is.
    Push(InputEvent::Kind::POINTER_MOVE,
         from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    d.Step();
  }
  Push(InputEvent::Kind::POINTER_UP, to);
  d.Step();
}

// Press and release fall in separate frames, so that code polling once per frame can see the
// pointer down.
void Tap(ScriptDriver& d, glm::vec2 at) {
  Push(InputEvent::Kind::POINTER_DOWN, at);
  d.Step();
  Push(InputEvent::Kind::POINTER_UP, at);
  d.Step();
}

// Null while there is no manager or it has no level. Callers that step frames fetch the level
// again afterwards instead of keeping the old pointer.
game::LevelController* Level() {
  game::GameManager* gm = Find<game::GameManager>();
  return gm ? gm->LevelController() : nullptr;
}

// The screen corners of the first sprite on or under an object, through the main camera.
engine::Json SpriteCorners(engine::Object* object) {
  // A missing object, renderer or sprite gives JSON null, while a missing camera gives an empty
  // array, since no corner can then be projected.
  auto* renderer = object ? object->GetComponentInChildren<engine::SpriteRenderer>() : nullptr;
  if (!renderer || !renderer->sprite) return nullptr;
  const engine::Sprite& sprite = renderer->sprite->sprite;
  // The pivot is a share of the size, and local coordinates count from it. A 2 x 4 sprite with its
  // pivot at (0.5, 0.5) runs from (-1, -2) to (1, 2).
  glm::vec2 lo = -sprite.Pivot() * sprite.Size(), hi = (1.0f - sprite.Pivot()) * sprite.Size();
  engine::Json out = engine::Json::array();
  // Each corner is transformed by itself, which keeps a rotated sprite's true outline rather than
  // its bounding box. The order goes round the sprite from its lower-left corner.
  for (glm::vec2 corner : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)})
    if (auto at = WorldToScreen(renderer->GetTransform().TransformPoint(glm::vec3(corner, 0.0f))))
      out.push_back({at->x, at->y});
  return out;
}

// Where the page, the pencil case and the controls and texts are on screen, next to the screen's
// insets: what the framing checks on phone-shaped screens look at.
engine::Json Framing() {
  // A widget's rectangle is written as min x, min y, max x, max y.
  engine::Json widgets = engine::Json::array();
  for (const engine::ShownWidget& w : engine::ShownControlsAndTexts())
    widgets.push_back({{"name", w.name}, {"rect", {w.rect.min.x, w.rect.min.y, w.rect.max.x, w.rect.max.y}}});
  game::LevelController* level = Level();
  engine::Object* page = level && level->baseObject ? level->baseObject->GetObject()->Find("Page") : nullptr;
  return {
      {"insets", {engine::Screen::InsetTop(), engine::Screen::InsetBottom()}},
      {"page", SpriteCorners(page)},
      {"pencilCase", SpriteCorners(level && level->pencilCase ? level->pencilCase->GetObject() : nullptr)},
      {"widgets", widgets}};
}

// Reads `count` arguments starting at index `from`: from 1 with a count of 2 reads args[1] and
// args[2]. A missing argument is reported as '' not being a number. `out` is resized first, so
// after a failure it can hold values that were not parsed.
bool Numbers(const Args& args, std::size_t from, std::size_t count, std::vector<double>& out,
             std::string& error) {
  out.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    if (from + i >= args.size() || !engine::Harness::Number(args[from + i], out[i])) {
      error = "'" + (from + i < args.size() ? args[from + i] : std::string()) + "' is not a number";
      return false;
    }
  return true;
}

// Why a press at this screen point would not reach what the command aims at; empty when it would.
// `widget` names the widget the press is meant for; empty when it is meant for the page.
std::string Covered(glm::vec2 at, const std::string& widget) {
  // This has to be asked of the SDK, because the overlay that draws an advertisement is added only
  // for a window; headless, the hit test below would find nothing in the way.
  engine::AdMediationSdk* ads = engine::AdMediationSdk::Current();
  if (ads && ads->Showing()) return "an advertisement covers the screen";
  engine::Graphic* hit = engine::EventRouter::HitTest(at);
  // Nothing hit is good news for a press on the page and bad news for one on a widget.
  if (!hit) return widget.empty() ? "" : "nothing takes a press there";
  // The hit may be a label or picture inside the widget, so its parents are searched for the name
  // as well.
  for (const engine::Object* o = hit->GetObject(); o && !widget.empty(); o = o->Parent())
    if (o->name == widget) return "";
  // The blocker gets a message of its own, because it points to bad timing rather than to a widget
  // in the wrong place.
  game::UIManager* ui = Find<game::UIManager>();
  if (ui && hit->GetObject() == ui->raycast.Get())
    return "the input blocker is up (a change of screen is under way)";
  return "'" + hit->GetObject()->name + "' covers it";
}

// On failure no event is pushed and no frame steps, so the game is left as it was.
bool Click(ScriptDriver& d, const std::string& name, std::string& error) {
  auto at = engine::FindShownWidget(name);
  if (!at) {
    error = "no shown, interactable widget is called '" + name + "'";
    return false;
  }
  // A widget can be shown and interactable and still lie under another one, hence this second test
  // at its point.
  if (std::string why = Covered(*at, name); !why.empty()) {
    error = "'" + name + "' cannot be pressed: " + why;
    return false;
  }
  Tap(d, *at);
  return true;
}

// Where sticker i belongs: its target spot (free-placement levels carry a suggested spot there
// too), else its resting spot.
glm::vec2 SpotOf(game::LevelController& level, std::size_t i) {
  // The lists may be shorter than the item list, so each is tested against i; a sticker found in
  // neither gets the origin.
  if (i < level.targetedStickerPos.size()) return level.targetedStickerPos[i];
  if (i < level.stickerPos.size()) return {level.stickerPos[i].x, level.stickerPos[i].y};
  return {0.0f, 0.0f};
}

// Drags sticker i from where it lies to its spot, moved by `offset` when given, or off the page
// with `outside`. True means that the drag was played, not that the game accepted the drop;
// FinishLevel asks IsComplete for that.
bool Place(ScriptDriver& d, std::size_t i, std::optional<glm::vec2> offset, bool outside,
           std::string& error) {
  game::LevelController* level = Level();
  if (!level || i >= level->itemList.size() || !level->itemList[i]) {
    error = "the level has no sticker " + std::to_string(i);
    return false;
  }
  game::Item* item = level->itemList[i].Get();
  // The item's parent is what moves, so its position is where the finger has to press.
  engine::Object* root = item->GetObject()->Parent();
  if (!root) {
    error = "sticker " + std::to_string(i) + " has no root";
    return false;
  }
  glm::vec3 from = root->transform.Position();
  // `outside` overrides both the spot and the offset with a fixed point low on the page's plane.
  glm::vec2 spot = outside ? glm::vec2(0.0f, -5.6f) : SpotOf(*level, i) + offset.value_or(glm::vec2(0.0f));
  // A held sticker rides above the finger: the finger lets go that far below the spot.
  spot.y -= game::StickerLift::LIFT;
  auto a = WorldToScreen(from);
  // The end point keeps the sticker's own depth. With a perspective camera, another depth would
  // put the same x and y at another pixel.
  auto b = WorldToScreen({spot.x, spot.y, from.z});
  if (!a || !b) {
    error = "there is no main camera";
    return false;
  }
  game::GameManager* gm = Find<game::GameManager>();
  game::UIManager* ui = Find<game::UIManager>();
  // Only the starting point is tested for covers, since that is where the press has to reach the
  // sticker.
  std::string why = Covered(*a, "");
  if (why.empty() && !(ui && ui->PageInPlay() && gm && gm->IsGameplay()))
    why = "stickers cannot be dragged now (the state is " +
          std::string(ui ? game::UISTATEName(ui->currState) : "unknown") + ")";
  if (!why.empty()) {
    error = "sticker " + std::to_string(i) + " cannot be dragged: " + why;
    return false;
  }
  // From here on frames pass: at least two moves plus the press and the release.
  Drag(d, *a, *b, 0.25);
  return true;
}

// The UI and the game manager each keep their own idea of play, and a sticker can be dragged only
// when both agree.
bool InGameReady() {
  game::UIManager* ui = Find<game::UIManager>();
  game::GameManager* gm = Find<game::GameManager>();
  return ui && gm && ui->PageInPlay() && gm->IsGameplay();
}

// The state is applied and no other change is pending (the input blocker is down).
bool StateIs(const std::string& name) {
  // An active blocker means a change is still under way, so a matching name alone is not enough.
  // INGAME also asks for InGameReady, because the name can be current before stickers may be
  // moved.
  game::UIManager* ui = Find<game::UIManager>();
  bool settled = ui && !(ui->raycast && ui->raycast->ActiveInHierarchy());
  return settled && ui->Ready() && game::UISTATEName(ui->currState) == name &&
         (name != "INGAME" || InGameReady());
}

// Plays the phases that follow the stickers, as a player would.
bool FinishPhases(ScriptDriver& d, std::string& error) {
  // Handles the drawing and the filling phase. A level in neither one returns true at once, and
  // the caller's wait for the result state decides whether that was right.
  game::GameManager* gm = Find<game::GameManager>();
  game::UIManager* ui = Find<game::UIManager>();
  if (!gm || !ui) return false;
  if (gm->IsDrawing()) {
    // Waits until the button is clickable and has grown to nearly full size. The outcome of the
    // wait is not tested: after 6 s without the button, the Click below reports what is wrong.
    d.RunUntil(
        [&] {
          return ui->uiGameplay && ui->uiGameplay->goToResult &&
                 engine::FindClickableWidget("goToResult").has_value() &&
                 ui->uiGameplay->goToResult->GetObject()->transform.localScale.x >= 0.99f;
        },
        6.0);
    // One stroke is drawn before leaving the phase, from (-1.5, 0.5) to (1.5, 1.5) in world units.
    auto a = PlaneToScreen(-1.5, 0.5);
    auto b = PlaneToScreen(1.5, 1.5);
    if (a && b) Drag(d, *a, *b, 0.4);
    if (!Click(d, "goToResult", error)) return false;
  } else if (gm->IsFilling()) {
    game::LevelController* level = Level();
    game::FillingSprite* filling = level ? level->FillingSprite() : nullptr;
    if (!filling) {
      error = "the filling phase has no filling area";
      return false;
    }
    game::UIGameplay* hud = ui->uiGameplay.Get();
    // The fill colours sit on a panel that grows in when the phase starts.
    d.RunUntil([&] { return hud && hud->fillPanel && hud->fillPanel->transform.localScale.x >= 0.99f; }, 3.0);
    d.RunFor(0.2);
    // The level's colour doubles as the index of its button in the HUD's list, so it is compared
    // with the list's size before use.
    std::size_t colour = static_cast<std::size_t>(level->colorFilling);
    // The bonus goes to the colour chosen last in either palette: choose the level's colour anew
    // when another one (a drawing colour, say) was chosen after it.
    if (hud && colour < hud->changeFillColor.size() && hud->changeFillColor[colour] &&
        hud->color != level->colorFilling) {
      // Pressing a toggle that is already on would be no change of choice, so another colour is
      // pressed first. For colour 0 that is button 1, for colour 3 it is button 0.
      std::size_t other = colour == 0 ? 1 : 0;
      if (hud->changeFillColor[colour]->IsOn() && other < hud->changeFillColor.size() &&
          hud->changeFillColor[other])
        if (!Click(d, hud->changeFillColor[other]->GetObject()->name, error)) return false;
      if (!Click(d, hud->changeFillColor[colour]->GetObject()->name, error)) return false;
    }
    // The press goes to the middle of the filling area and stays down through both waits below.
    glm::vec3 centre = filling->GetTransform().Position();
    auto at = WorldToScreen(centre);
    if (!at) return false;
    Push(InputEvent::Kind::POINTER_DOWN, *at);
    d.Step();
    d.RunUntil([&] { return filling->canFill; }, 3.0);
    // Hold until the area shows no white any more (the coverage camera renders every frame).
    game::CheckPixel* check = level->CheckPixel();
    // Without a coverage check the condition cannot come true, and the hold lasts the full 8 s.
    d.RunUntil([&] { return check && check->CountWhite() == 0.0f; }, 8.0);
    // The release follows a timed-out wait too, so the pointer is not left down for the next step.
    Push(InputEvent::Kind::POINTER_UP, *at);
    d.Step();
  }
  return true;
}

// A key press has no position, so that field is left empty. One frame passes, and callers wait for
// the effect themselves.
void BackKey(ScriptDriver& d) {
  engine::Input::Push({engine::InputEvent::Kind::KEY_DOWN, {}, engine::KEY_BACK});
  d.Step();
}

// What a restless player does before getting on with a level: stray taps on the page, and now
// and then the back key into the pause screen and out of it again.
bool SoakInterruptions(ScriptDriver& d, engine::Random& random, std::string& error) {
  // Zero to two taps, the count being drawn once before the loop starts.
  for (std::uint32_t taps = random.Below(3); taps > 0; --taps) {
    // One draw a statement: the order of a call's arguments is up to the compiler.
    float x = random.FloatRange(-3.0f, 3.0f);
    float y = random.FloatRange(-3.0f, 3.0f);
    if (auto at = PlaneToScreen(x, y)) Tap(d, *at);
  }
  // One time in six the pause is tried; otherwise the level goes on at once.
  if (random.Below(6) != 0) return true;
  BackKey(d);
  // The pause has to be settled before the second press, or that key would arrive while the first
  // change is still under way.
  if (!d.RunUntil([] { return StateIs("PAUSE"); }, 5.0))
    return (error = "the back key paused nothing", false);
  BackKey(d);
  // Waits for stickers to be movable again, since the caller drags right after this.
  if (!d.RunUntil(InGameReady, 5.0)) return (error = "the back key did not resume the level", false);
  return true;
}

// Completes the current level as a player would: every sticker to its spot, then the phase that
// follows; returns once the result state is applied. With `soak`, drops land with seeded random
// offsets and stray taps and back keys come in between.
bool FinishLevel(ScriptDriver& d, engine::Random* soak, std::string& error) {
  // Loading and opening animations come before play, hence the long limit of 20 s.
  if (!d.RunUntil(InGameReady, 20.0)) return (error = "the level never became playable", false);
  // A scored level opens with its target picture over the page; put it away as a player would.
  game::UIManager* ui = Find<game::UIManager>();
  game::UIGameplay* hud = ui ? ui->uiGameplay.Get() : nullptr;
  if (hud && hud->DimmerMatchingImage && hud->DimmerMatchingImage->GetObject()->ActiveInHierarchy()) {
    d.RunFor(0.5);
    // The first of the two buttons that can be clicked is pressed. When neither can, the level
    // goes on without an error.
    for (const char* name : {"matchingButton2", "matchingButton"})
      if (engine::FindClickableWidget(name)) {
        if (!Click(d, name, error)) return false;
        break;
      }
    d.RunFor(0.5);
  }
  // This sits before the first sticker, while the level is surely still in play and can be paused.
  if (soak && !SoakInterruptions(d, *soak, error)) return false;
  game::LevelController* level = Level();
  for (std::size_t i = 0; level && i < level->itemList.size(); ++i) {
    // Without `soak` the offset stays empty and Place aims at the exact spot.
    std::optional<glm::vec2> offset;
    if (soak) {
      // The two draws are separate statements, so that x and y come in a fixed order and a seed
      // repeats the same drops.
      float dx = soak->FloatRange(-0.5f, 0.5f);
      float dy = soak->FloatRange(-0.5f, 0.5f);
      offset = glm::vec2(dx, dy);
      // One sticker in five is first dropped off the page. That result is not tested, as the real
      // drop follows straight away.
      if (soak->Below(5) == 0) Place(d, i, std::nullopt, true, error);  // a refused drop first
    }
    if (!Place(d, i, offset, false, error)) return false;
    // The drag stepped frames, so the level is looked up again; the loop's condition ends the loop
    // if it has gone.
    level = Level();
  }
  // A drop that touched something is refused; place the stragglers exactly, and when a sticker
  // dropped off its spot is in the way, a little to one side.
  const glm::vec2 nudges[] = {{0.0f, 0.0f},  {0.0f, 0.0f},   {0.45f, 0.0f},  {-0.45f, 0.0f},
                              {0.0f, 0.45f}, {0.0f, -0.45f}, {0.45f, 0.45f}, {-0.45f, -0.45f}};
  // There are up to eight passes over the stickers: two at the exact spot, then six moved by 0.45
  // units sideways, up, down or diagonally. The passes stop as soon as no sticker is left over.
  for (glm::vec2 nudge : nudges) {
    if (!(level = Level()) || level->itemList.empty()) break;
    bool all = true;
    for (std::size_t i = 0; i < level->itemList.size(); ++i) {
      // A slot without an item or without its control counts as done, since there is nothing to
      // drag.
      game::PlayerControl* control = level->itemList[i] ? level->itemList[i]->PlayerControl() : nullptr;
      if (control && !control->IsComplete()) {
        all = false;
        // The last accepted sticker can end the sticker phase, and a drag would then be refused as
        // an error, so this is asked again for each one.
        if (InGameReady() && !Place(d, i, nudge, false, error)) return false;
      }
    }
    if (all) break;
  }
  if (!FinishPhases(d, error)) return false;
  // The game goes through its own closing steps before the result settles, so up to 20 s are
  // allowed.
  if (!d.RunUntil([] { return StateIs("RESULT"); }, 20.0))
    return (error = "the level did not reach its result", false);
  return true;
}

// Closes a test interstitial that a result screen asked for.
void CloseAdvertisement(ScriptDriver& d) {
  // Does nothing when no advertisement shows, so it can be called after any step that might have
  // brought one up.
  engine::AdMediationSdk* ads = engine::AdMediationSdk::Current();
  if (ads && ads->Showing()) {
    d.RunFor(0.3);
    ads->Close();
    d.Step();
  }
}

// Presses whichever continue button the result screen shows.
bool Continue(ScriptDriver& d, std::string& error) {
  // The names are tried in order and the first clickable one is pressed, so a result screen that
  // shows both uses nextStage0.
  for (const char* name : {"nextStage0", "nextStage1"})
    if (engine::FindClickableWidget(name)) return Click(d, name, error);
  error = "the result screen shows no continue button";
  return false;
}

}  // namespace

// Plays from the menu and returns 0, or 5 after logging what went wrong. With `levels` above zero
// it plays that many, with random drops and interruptions; otherwise it plays neatly through to
// level 4 of the last stage.
int RunAutoplay(ScriptDriver& d, long levels) {
  // The bot plays the player's part: its own stream of the game's seed, so that what it does and
  // what the game draws do not shift each other.
  engine::Random random = engine::Runtime::Current().GetRandom().Derive(BOT_STREAM);
  // A null pointer here is what switches off the random behaviour in FinishLevel and below.
  engine::Random* soak = levels > 0 ? &random : nullptr;
  std::string error;
  // `error` is captured by reference, so the message carries whatever detail the failed step wrote
  // into it.
  auto fail = [&](const std::string& what) {
    engine::Log::Error("Autoplay: " + what + (error.empty() ? "" : ": " + error));
    return 5;
  };
  if (!d.RunUntil([] { return StateIs("MENU"); }, 30.0)) return fail("the menu never came");
  if (!Click(d, "play", error)) return fail("cannot start");
  long played = 0;
  // A request to quit ends the loop between levels and still counts as success.
  while (!d.quitRequested) {
    game::GameManager* gm = Find<game::GameManager>();
    if (!gm) return fail("no game manager");
    if (!d.RunUntil(InGameReady, 30.0)) return fail("the next level never became playable");
    // Stage and level are read before playing, so that the log and the stopping test name the
    // level just played even if finishing it moves the manager on.
    int stage = gm->CurrStage();
    int level = gm->Level();
    if (!FinishLevel(d, soak, error))
      return fail("stage " + std::to_string(stage) + " level " + std::to_string(level));
    ++played;
    game::LevelController* controller = Level();
    engine::Log::Info(
        "Autoplay: finished " + std::to_string(stage) + "-" + std::to_string(level) +
        (controller && controller->UsingTargetedCompletion() ? " (scored)" : " (free)") + " at " +
        std::to_string(controller ? static_cast<int>(std::lround(controller->TotalCompletion())) : 0));
    // An advertisement over the result would make Covered refuse the continue button, so it goes
    // first.
    CloseAdvertisement(d);
    // Logged after levels 1, 50, 100 and so on, which gives a first reading to compare later ones
    // with.
    if (soak && (played == 1 || played % 50 == 0))
      engine::Log::Info("Autoplay: resident memory " + std::to_string(std::lround(ResidentMiB())) +
                        " MiB after " + std::to_string(played) + " levels");
    // In a soak, one result in four is left by the back key. That can bring up an advertisement as
    // well, so the check is repeated. The draw happens only in a soak.
    if (soak && random.Below(4) == 0) {
      BackKey(d);
      CloseAdvertisement(d);
    } else if (!Continue(d, error)) {
      return fail("after " + std::to_string(stage) + "-" + std::to_string(level));
    }
    // With levels = 3 the loop ends after the third one; with 0 it ends after the last stage's
    // level 4.
    if (levels > 0 ? played >= levels : (stage == game::Const::TOTAL_STAGE && level == 4)) break;
    // Either the final result or the next level may follow. The outcome is not tested here,
    // because the wait at the top of the loop reports a level that does not come.
    d.RunUntil([] { return StateIs("FINALRESULT") || InGameReady(); }, 20.0);
    if (StateIs("FINALRESULT")) {
      d.RunFor(0.5);
      if (!Click(d, "nextStage0", error)) return fail("the final result");
    }
  }
  engine::Log::Info("Autoplay: played " + std::to_string(played) + " levels");
  return 0;
}

namespace {

// Registers a command that pushes one event and steps one frame. A script can thus spread a
// gesture over its lines: wdown, several wmove, then wup.
void WorldPointer(const char* name, InputEvent::Kind kind) {
  engine::Harness::AddCommand(
      {name, 2, 2, "X Y in world units", [kind](ScriptDriver& d, const Args& args, std::string& error) {
         std::vector<double> n;
         if (!Numbers(args, 0, 2, n, error)) return false;
         auto at = PlaneToScreen(n[0], n[1]);
         if (!at) return (error = "there is no main camera", false);
         Push(kind, *at);
         d.Step();
         return true;
       }});
}

// What `listen` heard, in script order: the UI state, then the RMS and peak of the mixed output.
engine::Json& Heard() {
  // The list lasts as long as the process: each `listen` adds an entry, and the "sound" dump
  // returns them all.
  static engine::Json heard = engine::Json::array();
  return heard;
}

// Records the mixer's output for a while and notes how loud it was.
bool Listen(ScriptDriver& d, double seconds, std::string& error) {
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  // Only the null sink can record, so with a real audio device the cast gives null and the command
  // fails.
  auto* sink = audio ? dynamic_cast<engine::NullAudioSink*>(&audio->Sink()) : nullptr;
  if (!sink) return (error = "there is no headless mixer to listen to", false);
  // Samples from before are thrown away first, so the figures cover just the seconds asked for.
  sink->ClearRecorded();
  sink->Record(true);
  d.RunFor(seconds);
  sink->Record(false);
  double power = 0.0, peak = 0.0;
  for (float v : sink->Recorded()) {
    // Widened to double before squaring, so that a long sum of small values keeps its precision.
    power += static_cast<double>(v) * v;
    peak = std::max(peak, std::fabs(static_cast<double>(v)));
  }
  // The count is at least 1, so an empty recording gives silence instead of a division by zero.
  const auto n = static_cast<double>(std::max<std::size_t>(sink->Recorded().size(), 1));
  // A gain of 1 is 0 dB and 0.5 is about -6 dB. Silence becomes -200, because its logarithm would
  // be minus infinity, which JSON has no number for.
  auto db = [](double gain) { return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0; };
  game::UIManager* ui = Find<game::UIManager>();
  Heard().push_back({{"uiState", ui ? game::UISTATEName(ui->currState) : "none"},
                     {"seconds", seconds},
                     {"rmsDb", db(std::sqrt(power / n))},
                     {"peakDb", db(peak)}});
  sink->ClearRecorded();
  return true;
}

}  // namespace

// An entry holds the name, the least and greatest number of arguments, the help text and the
// action. Actions set `error` and return false in one comma expression; those that push input or
// change a service mostly step a frame before they return.
void AddGameCommands() {
  using engine::Harness;
  Harness::AddCommand({"listen", 1, 1, "SECONDS", [](ScriptDriver& d, const Args& args, std::string& error) {
                         std::vector<double> n;
                         return Numbers(args, 0, 1, n, error) && Listen(d, n[0], error);
                       }});
  Harness::AddCommand(
      {"click", 1, 1, "a widget name",
       [](ScriptDriver& d, const Args& args, std::string& error) { return Click(d, args[0], error); }});
  Harness::AddCommand({"place", 1, 3, "I [DX DY], I outside, or all",
                       [](ScriptDriver& d, const Args& args, std::string& error) {
                         // Goes through the stickers by index and stops at the first drag that
                         // cannot be played.
                         if (args[0] == "all") {
                           game::LevelController* level = Level();
                           if (!level) return (error = "no level is loaded", false);
                           for (std::size_t i = 0; i < level->itemList.size(); ++i)
                             if (!Place(d, i, std::nullopt, false, error)) return false;
                           return true;
                         }
                         std::vector<double> index;
                         // The index is cut to a whole number, so 2.7 means sticker 2. `place 2
                         // outside` drops it off the page, and `place 2 0.5 -0.25` drops it half a
                         // unit right of its spot and a quarter below.
                         if (!Numbers(args, 0, 1, index, error) || index[0] < 0) return false;
                         auto i = static_cast<std::size_t>(index[0]);
                         if (args.size() == 2) {
                           if (args[1] != "outside") return (error = "expected 'outside' or DX DY", false);
                           return Place(d, i, std::nullopt, true, error);
                         }
                         std::optional<glm::vec2> offset;
                         if (args.size() == 3) {
                           std::vector<double> o;
                           if (!Numbers(args, 1, 2, o, error)) return false;
                           offset = glm::vec2(static_cast<float>(o[0]), static_cast<float>(o[1]));
                         }
                         return Place(d, i, offset, false, error);
                       }});
  Harness::AddCommand(
      {"until", 2, 2, "STATE SECONDS", [](ScriptDriver& d, const Args& args, std::string& error) {
         std::vector<double> s;
         if (!Numbers(args, 1, 1, s, error)) return false;
         // Frames go by until the state is settled, not merely named, so the next script line can
         // press things at once.
         if (d.RunUntil([&] { return StateIs(args[0]); }, s[0])) return true;
         game::UIManager* ui = Find<game::UIManager>();
         error = "the state is still " + std::string(ui ? game::UISTATEName(ui->currState) : "unknown") +
                 " after " + args[1] + " s";
         return false;
       }});
  // Gives a misspelt state name its own message, which a timed-out wait could not tell from a slow
  // game.
  Harness::AddArgumentCheck("until", [](const Args& args, std::string& error) {
    if (game::UISTATEFromName(args[0])) return true;
    error = "unknown state '" + args[0] + "'";
    return false;
  });
  // No random source is passed, so the drops are exact and nothing interrupts the level.
  Harness::AddCommand({"finish", 0, 0, "no arguments", [](ScriptDriver& d, const Args&, std::string& error) {
                         return FinishLevel(d, nullptr, error);
                       }});
  Harness::AddCommand({"ad", 1, 2, "ready|unready|reward|close|fail CODE",
                       [](ScriptDriver& d, const Args& args, std::string& error) {
                         engine::AdMediationSdk* ads = engine::AdMediationSdk::Current();
                         if (!ads) return (error = "no advertisement stand-in is running", false);
                         // Only reward and close can clear this, as they need an advertisement
                         // that is showing; ready, unready and fail do not report a result.
                         bool ok = true;
                         if (args[0] == "ready") {
                           ads->SetReady(true);
                         } else if (args[0] == "unready") {
                           ads->SetReady(false);
                         } else if (args[0] == "reward") {
                           ok = ads->GrantReward();
                         } else if (args[0] == "close") {
                           ok = ads->Close();
                         } else if (args[0] == "fail") {
                           std::vector<double> code;
                           // `fail` needs its code although the command accepts a single argument;
                           // without one, Numbers reports the missing value.
                           if (!Numbers(args, 1, 1, code, error)) return false;
                           ads->Fail(static_cast<int>(code[0]));
                         } else {
                           return (error = "unknown ad command '" + args[0] + "'", false);
                         }
                         if (!ok) return (error = "no advertisement is showing", false);
                         // One frame passes so that the game can respond before the next script
                         // line.
                         d.Step();
                         return true;
                       }});
  Harness::AddCommand({"net", 1, 1, "ok|down", [](ScriptDriver&, const Args& args, std::string& error) {
                         if (args[0] != "ok" && args[0] != "down")
                           return (error = "expected ok or down", false);
                         // This sets a switch and steps no frame.
                         engine::WebRequests::SetNetworkDown(args[0] == "down");
                         return true;
                       }});
  // Stands in for the browser's download of the later stages: files still on their way, then landed.
  Harness::AddCommand(
      {"package", 1, 3, "arriving PERCENT [offline] | landed DIR",
       [](ScriptDriver& d, const Args& args, std::string& error) {
         if (args[0] == "arriving" && args.size() >= 2) {
           std::vector<double> percent;
           if (!Numbers(args, 1, 1, percent, error)) return false;
           if (args.size() == 3 && args[2] != "offline") return (error = "expected 'offline'", false);
           engine::Resources::Arriving(true);
           // A third argument can only be `offline` at this point, so the number of arguments
           // alone tells whether it was given.
           engine::Resources::ArrivingProgress(static_cast<int>(percent[0]), args.size() == 3);
         } else if (args[0] == "landed" && args.size() == 2) {
           std::error_code ec;
           // Files that are already in the resource folder stay as they are; just the missing ones
           // are added, subfolders included.
           std::filesystem::copy(
               args[1], engine::Resources::Root(),
               std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing, ec);
           if (ec) return (error = "cannot copy '" + args[1] + "': " + ec.message(), false);
           // Arrival ends only after the copy has succeeded, so the game is not told of files that
           // are not there.
           engine::Resources::Arriving(false);
         } else {
           return (error = "expected arriving PERCENT [offline] or landed DIR", false);
         }
         d.Step();
         return true;
       }});
  Harness::AddCommand(
      {"screenshot", 1, 1, "FILE.png", [](ScriptDriver&, const Args& args, std::string& error) {
         engine::RenderSystem* render = engine::RenderSystem::Current();
         // Headless runs may skip drawing the screen each frame, so it is drawn now; otherwise the
         // picture could be old.
         if (render) render->RenderScreen();
         if (!render || !render->Screen().SavePng(args[0]))
           return (error = "cannot save a screenshot to '" + args[0] + "'", false);
         return true;
       }});
  Harness::AddCommand({"snapshot", 1, 1, "FILE.png", [](ScriptDriver&, const Args& args, std::string& error) {
                         game::GameManager* gm = Find<game::GameManager>();
                         game::Screenshot* shot = gm ? gm->Screenshot() : nullptr;
                         // The picture is reached through several links, any of which may be
                         // missing, and they all end in the same message.
                         const engine::SpriteAsset* sprite =
                             shot && shot->img ? shot->img->sprite.get() : nullptr;
                         const engine::Texture* texture = sprite ? sprite->sprite.GetTexture() : nullptr;
                         if (!texture)
                           return (error = "no level has ended yet, so there is no snapshot", false);
                         if (!texture->SavePng(args[0]))
                           return (error = "cannot save the snapshot to '" + args[0] + "'", false);
                         return true;
                       }});
  WorldPointer("wdown", InputEvent::Kind::POINTER_DOWN);
  WorldPointer("wmove", InputEvent::Kind::POINTER_MOVE);
  WorldPointer("wup", InputEvent::Kind::POINTER_UP);
  // Positions are on the z = 0 plane, as with the other commands whose names begin with w.
  Harness::AddCommand(
      {"wtap", 2, 2, "X Y in world units", [](ScriptDriver& d, const Args& args, std::string& error) {
         std::vector<double> n;
         if (!Numbers(args, 0, 2, n, error)) return false;
         auto at = PlaneToScreen(n[0], n[1]);
         if (!at) return (error = "there is no main camera", false);
         Tap(d, *at);
         return true;
       }});
  Harness::AddCommand(
      {"wdrag", 5, 5, "X1 Y1 X2 Y2 SECONDS", [](ScriptDriver& d, const Args& args, std::string& error) {
         std::vector<double> n;
         if (!Numbers(args, 0, 5, n, error)) return false;
         auto a = PlaneToScreen(n[0], n[1]);
         auto b = PlaneToScreen(n[2], n[3]);
         if (!a || !b) return (error = "there is no main camera", false);
         // The duration sets the number of moves, which is at least two.
         Drag(d, *a, *b, n[4]);
         return true;
       }});
  Harness::AddCommand(
      {"whold", 3, 3, "X Y SECONDS", [](ScriptDriver& d, const Args& args, std::string& error) {
         std::vector<double> n;
         if (!Numbers(args, 0, 3, n, error)) return false;
         auto at = PlaneToScreen(n[0], n[1]);
         if (!at) return (error = "there is no main camera", false);
         Push(InputEvent::Kind::POINTER_DOWN, *at);
         d.Step();
         // The pointer stays down without moving for the given time, on top of the frame of the
         // press.
         d.RunFor(n[2]);
         Push(InputEvent::Kind::POINTER_UP, *at);
         d.Step();
         return true;
       }});
}

// The lambdas look up the managers when they are called, so they can be registered before the
// scene is loaded, as RunOnce does. What does not exist yet is written as null, an empty array or
// a plain default.
void AddGameDump() {
  using engine::Harness;
  using engine::Json;
  Harness::AddDump("uiState", [] {
    game::UIManager* ui = Find<game::UIManager>();
    return Json(ui ? game::UISTATEName(ui->currState) : "none");
  });
  Harness::AddDump("screens", [] {
    Json out = Json::array();
    game::UIManager* ui = Find<game::UIManager>();
    if (!ui || !ui->canvas) return out;
    // Looks only at the canvas's direct children and at their own active flag, so this lists the
    // screens that are switched on, not what can be seen in them.
    for (engine::Object* screen : ui->canvas->Children())
      if (screen->ActiveSelf()) out.push_back(screen->name);
    return out;
  });
  Harness::AddDump("texts", [] {
    Json out = Json::array();
    for (const auto& t : engine::VisibleTexts()) out.push_back(t);
    return out;
  });
  Harness::AddDump("screen", [] {
    // The framebuffer as the next frame draws it, after any change of resolution.
    engine::RenderSystem* render = engine::RenderSystem::Current();
    // Drawing first brings the framebuffer to its current size; without a renderer the size comes
    // from the screen settings.
    if (render) render->RenderScreen();
    return Json{{"width", render ? render->Screen().Width() : engine::Screen::Width()},
                {"height", render ? render->Screen().Height() : engine::Screen::Height()}};
  });
  Harness::AddDump("framing", [] { return Framing(); });
  Harness::AddDump("sound", [] { return Heard(); });
  Harness::AddDump("groove", [] {
    game::LevelController* level = Level();
    // Null tells a level without a groove from one whose groove is at volume 0.
    return level && level->Groove() ? engine::Json(level->Groove()->Volume()) : engine::Json(nullptr);
  });
  Harness::AddDump("clock", [] {
    return engine::Json{{"frames", engine::Time::FrameCount()},
                        {"realSeconds", engine::Time::RealTimeSinceStart()}};
  });
  Harness::AddDump("buttons", [] {
    Json out = Json::array();
    for (const std::string& name : engine::ClickableWidgets()) out.push_back(name);
    return out;
  });
  // Where a finger would go to move each sticker, in screen pixels from the bottom-left: where it
  // is and where it belongs. The browser tests drag with touches there.
  Harness::AddDump("stickerDrags", [] {
    Json out = Json::array();
    game::LevelController* level = Level();
    for (std::size_t i = 0; level && i < level->itemList.size(); ++i) {
      // Stickers without an item or a root are left out, so a position in this array need not be
      // the sticker's index.
      engine::Object* root = level->itemList[i] ? level->itemList[i]->GetObject()->Parent() : nullptr;
      if (!root) continue;
      glm::vec3 from = root->transform.Position();
      // Where the finger lets go: a held sticker rides above it.
      glm::vec2 spot = SpotOf(*level, i) - glm::vec2(0.0f, game::StickerLift::LIFT);
      auto a = WorldToScreen(from);
      // Uses the same depth and the same lift as Place, so a drag from `from` to `to` ends where
      // that command's exact drop would.
      auto b = WorldToScreen({spot.x, spot.y, from.z});
      if (a && b) out.push_back({{"from", {a->x, a->y}}, {"to", {b->x, b->y}}});
    }
    return out;
  });
  // Where each of them sits on screen, for scripts that press them as raw taps.
  Harness::AddDump("widgets", [] {
    // Keyed by name, so widgets that share a name share a single entry.
    Json out = Json::object();
    for (const std::string& name : engine::ClickableWidgets())
      if (auto at = engine::FindClickableWidget(name)) out[name] = {at->x, at->y};
    return out;
  });
  // The part of its picture that each of the result's two images shows (target, yours), as
  // shares of the picture: x, y, width, height from the bottom-left.
  Harness::AddDump("resultPictures", [] {
    Json out = Json::array();
    game::UIManager* ui = Find<game::UIManager>();
    for (std::size_t i = 0; ui && ui->uiResult && i < ui->uiResult->compareImage.size(); ++i) {
      const engine::Image* image = ui->uiResult->compareImage[i].Get();
      const engine::Texture* texture = image && image->sprite ? image->sprite->sprite.GetTexture() : nullptr;
      // Null holds the place of an image that has no picture, so the position still tells target
      // from yours. The test also keeps the divisions below from dividing by zero.
      if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        out.push_back(nullptr);
        continue;
      }
      // In a 512 x 512 texture, a rectangle at (256, 0) of 256 x 512 gives 0.5, 0, 0.5, 1: the
      // right half.
      const engine::Rect r = image->sprite->sprite.TextureRect();
      const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
      out.push_back({r.x / w, r.y / h, r.width / w, r.height / h});
    }
    return out;
  });
  Harness::AddDump("results", [] {
    game::UIManager* ui = Find<game::UIManager>();
    return ui ? Json(ui->ResultsShown()) : Json(nullptr);
  });
  Harness::AddDump("record", [] {
    game::GameManager* gm = Find<game::GameManager>();
    return gm ? engine::WriteValue(gm->Record()) : Json(nullptr);
  });
  Harness::AddDump("stage", [] {
    game::GameManager* gm = Find<game::GameManager>();
    return gm ? Json(gm->curStage) : Json(nullptr);
  });
  Harness::AddDump("level", [] {
    game::GameManager* gm = Find<game::GameManager>();
    return gm ? Json(gm->Level()) : Json(nullptr);
  });
  Harness::AddDump("phase", [] {
    game::GameManager* gm = Find<game::GameManager>();
    game::LevelController* level = Level();
    // The tests run in order and the first match is the answer, so `opening` is given only when
    // none of the three playing phases holds.
    if (!gm || !level) return Json(nullptr);
    if (gm->IsDrawing()) return Json("drawing");
    if (gm->IsFilling()) return Json("filling");
    if (gm->IsGameplay()) return Json("gameplay");
    if (level->OpeningRunning()) return Json("opening");
    // A level without stickers does not count as placed, so outside the other phases it gives null
    // rather than `closing`.
    bool allPlaced = !level->itemList.empty();
    for (const auto& item : level->itemList)
      if (!item || !item->PlayerControl() || !item->PlayerControl()->IsComplete()) allPlaced = false;
    return allPlaced ? Json("closing") : Json(nullptr);
  });
  Harness::AddDump("stickers", [] {
    Json out = Json::array();
    game::LevelController* level = Level();
    if (!level) return out;
    for (const auto& item : level->itemList) {
      // Skipped slots shift the entries after them, so positions match sticker indexes only when
      // no slot is empty.
      if (!item) continue;
      engine::Object* root = item->GetObject()->Parent();
      glm::vec3 p = root ? root->transform.Position() : glm::vec3(0.0f);
      game::PlayerControl* control = item->PlayerControl();
      glm::vec4 tint = control && control->sprite ? control->sprite->color : glm::vec4(0.0f);
      game::StickerLift* lift = root ? root->GetComponent<game::StickerLift>() : nullptr;
      // `tint` is the sprite's own colour and `shownTint` the one the lift reports. Without a lift
      // the two are equal, and without a sprite `tint` is all zeros.
      glm::vec4 shown = lift ? lift->ShownColor() : tint;
      out.push_back({{"placed", control && control->IsComplete()},
                     {"x", p.x},
                     {"y", p.y},
                     {"volume", item->ItemBeat() ? item->ItemBeat()->Volume() : 0.0f},
                     {"muted", item->ItemBeat() && item->ItemBeat()->Mute()},
                     {"tint", {tint.r, tint.g, tint.b, tint.a}},
                     {"shownTint", {shown.r, shown.g, shown.b, shown.a}}});
    }
    return out;
  });
  Harness::AddDump("allowedArea", [] { return Json(game::StickerLift::AllowedAreaShown()); });
  Harness::AddDump("completion", [] {
    game::LevelController* level = Level();
    return level ? Json(level->TotalCompletion()) : Json(nullptr);
  });
  Harness::AddDump("filling", [] {
    game::LevelController* level = Level();
    game::FillingSprite* f = level ? level->FillingSprite() : nullptr;
    if (!f) return Json(nullptr);
    game::CheckPixel* check = level->CheckPixel();
    return Json{{"sizeAreaParent", f->sizeAreaParent},
                {"sizeAreaFilling", f->sizeAreaFilling},
                {"canFill", f->canFill},
                {"whiteNow", check ? Json(check->CountWhite()) : Json(nullptr)},
                {"gauge", f->fillBar ? Json(f->fillBar->FillAmount()) : Json(nullptr)},
                {"growth", f->fillingPos ? Json(f->fillingPos->transform.localScale.x) : Json(nullptr)}};
  });
  Harness::AddDump("lines", [] {
    Json out = Json::array();
    game::GameManager* gm = Find<game::GameManager>();
    // Without a drawing component the list is empty, just as when nothing has been drawn.
    if (!gm || !gm->drawLine) return out;
    for (const auto& line : gm->drawLine->Lines())
      if (line)
        if (auto* renderer = line->GetComponent<engine::LineRenderer>()) {
          Json positions = Json::array();
          for (int i = 0; i < renderer->PositionCount(); ++i) {
            glm::vec3 p = renderer->GetPosition(i);
            positions.push_back({p.x, p.y});
          }
          out.push_back({{"points", renderer->PositionCount()},
                         {"positions", positions},
                         {"startWidth", renderer->startWidth}});
        }
    return out;
  });
  // Every stand-in's list is present, empty when the stand-in was never asked anything, so a test
  // can tell "no call" from "no such list".
  Harness::AddDump("calls", [] {
    // The first five services are looked up and may be missing. Haptics, urls, plugin and video
    // are asked through static functions and need no such test.
    Json calls = Json::object();
    auto* ads = engine::AdMediationSdk::Current();
    calls["ads"] = ads ? ads->CallsJson() : Json::array();
    auto* attribution = engine::AttributionSdk::Current();
    calls["attribution"] = attribution ? attribution->CallsJson() : Json::array();
    auto* analytics = engine::MobileAnalytics::Current();
    calls["analytics"] = analytics ? analytics->CallsJson() : Json::array();
    auto* social = engine::SocialSdk::Current();
    calls["social"] = social ? social->CallsJson() : Json::array();
    auto* notifications = engine::Notifications::Current();
    calls["notifications"] = notifications ? notifications->CallsJson() : Json::array();
    Json sfx = Json::array();
    // Effects are written by the number of their enum value, so tests have to compare numbers, not
    // names.
    if (game::AudioManager* audio = Find<game::AudioManager>())
      for (const auto& p : audio->PlayedEffects())
        sfx.push_back({{"name", static_cast<int>(p.sfx)}, {"played", p.played}});
    calls["sfx"] = sfx;
    calls["haptics"] = engine::Haptics::CallsJson();
    calls["urls"] = engine::UrlOpener::CallsJson();
    calls["plugin"] = engine::AndroidPlugin::CallsJson();
    calls["video"] = engine::VideoPlayer::CallsJson();
    return calls;
  });
}

}  // namespace app

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "../MemoryReport.hpp"
#include "Actions.hpp"
#include "GameHarness.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/WidgetQueries.hpp"
#include "game/core/GameManager.hpp"
#include "game/drawing/CheckPixel.hpp"
#include "game/drawing/FillingSprite.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/gameplay/PlayerControl.hpp"
#include "game/ui/UIGameplay.hpp"
#include "game/ui/UIManager.hpp"

namespace app {

using engine::InputEvent;
using engine::ScriptDriver;
using namespace harness;

namespace {

// The key of the bot's stream among those derived from the game's seed.
constexpr std::uint64_t BOT_STREAM = 0xB07;

// Plays the phases that follow the stickers, as a player would.
bool FinishPhases(ScriptDriver& d, std::string& error) {
  game::GameManager* gm = Find<game::GameManager>();
  game::UIManager* ui = Find<game::UIManager>();
  if (!gm || !ui) return false;
  if (gm->IsDrawing()) {
    d.RunUntil(
        [&] {
          return ui->uiGameplay && ui->uiGameplay->goToResult &&
                 engine::FindClickableWidget("goToResult").has_value() &&
                 ui->uiGameplay->goToResult->GetObject()->transform.localScale.x >= 0.99f;
        },
        6.0);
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
    std::size_t colour = static_cast<std::size_t>(level->colorFilling);
    // The bonus goes to the colour chosen last in either palette: choose the level's colour anew
    // when another one (a drawing colour, say) was chosen after it.
    if (hud && colour < hud->changeFillColor.size() && hud->changeFillColor[colour] &&
        hud->color != level->colorFilling) {
      std::size_t other = colour == 0 ? 1 : 0;
      if (hud->changeFillColor[colour]->IsOn() && other < hud->changeFillColor.size() &&
          hud->changeFillColor[other])
        if (!Click(d, hud->changeFillColor[other]->GetObject()->name, error)) return false;
      if (!Click(d, hud->changeFillColor[colour]->GetObject()->name, error)) return false;
    }
    glm::vec3 centre = filling->GetTransform().Position();
    auto at = WorldToScreen(centre);
    if (!at) return false;
    Push(InputEvent::Kind::POINTER_DOWN, *at);
    d.Step();
    d.RunUntil([&] { return filling->canFill; }, 3.0);
    // Hold until the area shows no white any more (the coverage camera renders every frame).
    game::CheckPixel* check = level->CheckPixel();
    d.RunUntil([&] { return check && check->CountWhite() == 0.0f; }, 8.0);
    Push(InputEvent::Kind::POINTER_UP, *at);
    d.Step();
  }
  return true;
}

// What a restless player does before getting on with a level: stray taps on the page, and now
// and then the back key into the pause screen and out of it again.
bool SoakInterruptions(ScriptDriver& d, engine::Random& random, std::string& error) {
  for (std::uint32_t taps = random.Below(3); taps > 0; --taps) {
    // One draw a statement: the order of a call's arguments is up to the compiler.
    float x = random.FloatRange(-3.0f, 3.0f);
    float y = random.FloatRange(-3.0f, 3.0f);
    if (auto at = PlaneToScreen(x, y)) Tap(d, *at);
  }
  if (random.Below(6) != 0) return true;
  BackKey(d);
  if (!d.RunUntil([] { return StateIs("PAUSE"); }, 5.0))
    return (error = "the back key paused nothing", false);
  BackKey(d);
  if (!d.RunUntil(InGameReady, 5.0)) return (error = "the back key did not resume the level", false);
  return true;
}

// Closes a test interstitial that a result screen asked for.
void CloseAdvertisement(ScriptDriver& d) {
  engine::AdMediationSdk* ads = engine::AdMediationSdk::Current();
  if (ads && ads->Showing()) {
    d.RunFor(0.3);
    ads->Close();
    d.Step();
  }
}

// Presses whichever continue button the result screen shows.
bool Continue(ScriptDriver& d, std::string& error) {
  for (const char* name : {"nextStage0", "nextStage1"})
    if (engine::FindClickableWidget(name)) return Click(d, name, error);
  error = "the result screen shows no continue button";
  return false;
}

}  // namespace

bool harness::FinishLevel(ScriptDriver& d, engine::Random* soak, std::string& error) {
  if (!d.RunUntil(InGameReady, 20.0)) return (error = "the level never became playable", false);
  // A scored level opens with its target picture over the page; put it away as a player would.
  game::UIManager* ui = Find<game::UIManager>();
  game::UIGameplay* hud = ui ? ui->uiGameplay.Get() : nullptr;
  if (hud && hud->DimmerMatchingImage && hud->DimmerMatchingImage->GetObject()->ActiveInHierarchy()) {
    d.RunFor(0.5);
    for (const char* name : {"matchingButton2", "matchingButton"})
      if (engine::FindClickableWidget(name)) {
        if (!Click(d, name, error)) return false;
        break;
      }
    d.RunFor(0.5);
  }
  if (soak && !SoakInterruptions(d, *soak, error)) return false;
  game::LevelController* level = Level();
  for (std::size_t i = 0; level && i < level->itemList.size(); ++i) {
    std::optional<glm::vec2> offset;
    if (soak) {
      float dx = soak->FloatRange(-0.5f, 0.5f);
      float dy = soak->FloatRange(-0.5f, 0.5f);
      offset = glm::vec2(dx, dy);
      if (soak->Below(5) == 0) Place(d, i, std::nullopt, true, error);  // a refused drop first
    }
    if (!Place(d, i, offset, false, error)) return false;
    level = Level();
  }
  // A drop that touched something is refused; place the stragglers exactly, and when a sticker
  // dropped off its spot is in the way, a little to one side.
  const glm::vec2 nudges[] = {{0.0f, 0.0f},  {0.0f, 0.0f},   {0.45f, 0.0f},  {-0.45f, 0.0f},
                              {0.0f, 0.45f}, {0.0f, -0.45f}, {0.45f, 0.45f}, {-0.45f, -0.45f}};
  for (glm::vec2 nudge : nudges) {
    if (!(level = Level()) || level->itemList.empty()) break;
    bool all = true;
    for (std::size_t i = 0; i < level->itemList.size(); ++i) {
      game::PlayerControl* control = level->itemList[i] ? level->itemList[i]->PlayerControl() : nullptr;
      if (control && !control->IsComplete()) {
        all = false;
        if (InGameReady() && !Place(d, i, nudge, false, error)) return false;
      }
    }
    if (all) break;
  }
  if (!FinishPhases(d, error)) return false;
  if (!d.RunUntil([] { return StateIs("RESULT"); }, 20.0))
    return (error = "the level did not reach its result", false);
  return true;
}

int RunAutoplay(ScriptDriver& d, long levels) {
  // The bot plays the player's part: its own stream of the game's seed, so that what it does and
  // what the game draws do not shift each other.
  engine::Random random = engine::Runtime::Current().GetRandom().Derive(BOT_STREAM);
  engine::Random* soak = levels > 0 ? &random : nullptr;
  std::string error;
  auto fail = [&](const std::string& what) {
    engine::Log::Error("Autoplay: " + what + (error.empty() ? "" : ": " + error));
    return 5;
  };
  if (!d.RunUntil([] { return StateIs("MENU"); }, 30.0)) return fail("the menu never came");
  if (!Click(d, "play", error)) return fail("cannot start");
  long played = 0;
  while (!d.quitRequested) {
    game::GameManager* gm = Find<game::GameManager>();
    if (!gm) return fail("no game manager");
    if (!d.RunUntil(InGameReady, 30.0)) return fail("the next level never became playable");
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
    CloseAdvertisement(d);
    if (soak && (played == 1 || played % 50 == 0))
      engine::Log::Info("Autoplay: resident memory " + std::to_string(std::lround(ResidentMiB())) +
                        " MiB after " + std::to_string(played) + " levels");
    if (soak && random.Below(4) == 0) {
      BackKey(d);
      CloseAdvertisement(d);
    } else if (!Continue(d, error)) {
      return fail("after " + std::to_string(stage) + "-" + std::to_string(level));
    }
    if (levels > 0 ? played >= levels : (stage == game::Const::TOTAL_STAGE && level == 4)) break;
    d.RunUntil([] { return StateIs("FINALRESULT") || InGameReady(); }, 20.0);
    if (StateIs("FINALRESULT")) {
      d.RunFor(0.5);
      if (!Click(d, "nextStage0", error)) return fail("the final result");
    }
  }
  engine::Log::Info("Autoplay: played " + std::to_string(played) + " levels");
  return 0;
}

}  // namespace app

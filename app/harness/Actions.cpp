/*
 * Plays a user's part by queueing pointer and key events and stepping the driver, since a queued
 * event takes effect only when a frame runs. Click and Place find their screen points, ask Covered
 * whether the press would arrive, and only then send it; a refusal comes back as false with a
 * message. The state queries let callers wait for the right moment. Success means that the input
 * was sent, not that the game accepted it.
 */
#include "Actions.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventRouter.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/WidgetQueries.hpp"
#include "game/core/GameManager.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/gameplay/StickerLift.hpp"
#include "game/ui/UIManager.hpp"

namespace app::harness {

using engine::InputEvent;
using engine::ScriptDriver;

namespace {

// Why a press at this screen point would not reach what the command aims at; empty when it would.
// `widget` names the widget the press is meant for; empty when it is meant for the page.
std::string Covered(glm::vec2 at, const std::string& widget) {
  // Asked first, because an advertisement blocks the press whatever widget lies beneath.
  engine::AdMediationSdk* ads = engine::AdMediationSdk::Current();
  if (ads && ads->Showing()) return "an advertisement covers the screen";
  engine::Graphic* hit = engine::EventRouter::HitTest(at);
  if (!hit) return widget.empty() ? "" : "nothing takes a press there";
  // Walks up from the widget hit, so a button's label counts as the button. For a page press the
  // name is empty, the loop is skipped and any widget hit is a refusal.
  for (const engine::Object* o = hit->GetObject(); o && !widget.empty(); o = o->Parent())
    if (o->name == widget) return "";
  game::UIManager* ui = Find<game::UIManager>();
  if (ui && hit->GetObject() == ui->raycast.Get())
    return "the input blocker is up (a change of screen is under way)";
  return "'" + hit->GetObject()->name + "' covers it";
}

}  // namespace

void Push(InputEvent::Kind kind, glm::vec2 screen) {
  engine::Input::Push({kind, screen, 0});
}

std::optional<glm::vec2> WorldToScreen(glm::vec3 world) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return std::nullopt;
  glm::vec3 s = camera->WorldToScreenPoint(world);
  return glm::vec2(s.x, s.y);
}

std::optional<glm::vec2> PlaneToScreen(double x, double y) {
  return WorldToScreen({static_cast<float>(x), static_cast<float>(y), 0.0f});
}

// At 1/60 s a frame, 0.26 s gives 15.6, rounded up to 16 moves, plus one frame each for press and
// release. At least two moves are made even for a zero duration, and the last one is already at
// `to`, so the release adds no jump.
void Drag(ScriptDriver& d, glm::vec2 from, glm::vec2 to, double seconds) {
  Push(InputEvent::Kind::POINTER_DOWN, from);
  d.Step();
  int frames = std::max(2, static_cast<int>(std::ceil(seconds / d.FrameDelta())));
  for (int i = 1; i <= frames; ++i) {
    Push(InputEvent::Kind::POINTER_MOVE,
         from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    d.Step();
  }
  Push(InputEvent::Kind::POINTER_UP, to);
  d.Step();
}

// Press and release fall in separate frames, so the game sees the pointer held in between.
void Tap(ScriptDriver& d, glm::vec2 at) {
  Push(InputEvent::Kind::POINTER_DOWN, at);
  d.Step();
  Push(InputEvent::Kind::POINTER_UP, at);
  d.Step();
}

// Null without a manager or a level. Stepping frames can change the level, so fetch it again
// afterwards.
game::LevelController* Level() {
  game::GameManager* gm = Find<game::GameManager>();
  return gm ? gm->LevelController() : nullptr;
}

// A missing argument fails like a malformed one, reported as ''. Arguments past the range are
// ignored, and after a failure `out` holds only the numbers read before it.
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

bool Click(ScriptDriver& d, const std::string& name, std::string& error) {
  auto at = engine::FindShownWidget(name);
  if (!at) {
    error = "no shown, interactable widget is called '" + name + "'";
    return false;
  }
  if (std::string why = Covered(*at, name); !why.empty()) {
    error = "'" + name + "' cannot be pressed: " + why;
    return false;
  }
  Tap(d, *at);
  return true;
}

// An index beyond both lists gives the origin, not an error; Place checks the index against
// itemList before it calls this.
glm::vec2 SpotOf(game::LevelController& level, std::size_t i) {
  if (i < level.targetedStickerPos.size()) return level.targetedStickerPos[i];
  if (i < level.stickerPos.size()) return {level.stickerPos[i].x, level.stickerPos[i].y};
  return {0.0f, 0.0f};
}

// True means that the drag was carried out. The level may still refuse the drop, so callers look
// at the sticker's completion themselves. `outside` overrides both the sticker's spot and
// `offset`.
bool Place(ScriptDriver& d, std::size_t i, std::optional<glm::vec2> offset, bool outside,
           std::string& error) {
  game::LevelController* level = Level();
  if (!level || i >= level->itemList.size() || !level->itemList[i]) {
    error = "the level has no sticker " + std::to_string(i);
    return false;
  }
  game::Item* item = level->itemList[i].Get();
  engine::Object* root = item->GetObject()->Parent();
  if (!root) {
    error = "sticker " + std::to_string(i) + " has no root";
    return false;
  }
  glm::vec3 from = root->transform.Position();
  glm::vec2 spot = outside ? glm::vec2(0.0f, -5.6f) : SpotOf(*level, i) + offset.value_or(glm::vec2(0.0f));
  // A held sticker rides above the finger: the finger lets go that far below the spot.
  spot.y -= game::StickerLift::LIFT;
  auto a = WorldToScreen(from);
  // Keeps the sticker's own depth, so that both ends of the drag are projected from the same z.
  auto b = WorldToScreen({spot.x, spot.y, from.z});
  if (!a || !b) {
    error = "there is no main camera";
    return false;
  }
  game::GameManager* gm = Find<game::GameManager>();
  game::UIManager* ui = Find<game::UIManager>();
  std::string why = Covered(*a, "");
  // Checked only when nothing covers the sticker, so the message names the cover first.
  if (why.empty() && !(ui && ui->PageInPlay() && gm && gm->IsGameplay()))
    why = "stickers cannot be dragged now (the state is " +
          std::string(ui ? game::UISTATEName(ui->currState) : "unknown") + ")";
  if (!why.empty()) {
    error = "sticker " + std::to_string(i) + " cannot be dragged: " + why;
    return false;
  }
  Drag(d, *a, *b, 0.25);
  return true;
}

bool InGameReady() {
  game::UIManager* ui = Find<game::UIManager>();
  game::GameManager* gm = Find<game::GameManager>();
  return ui && gm && ui->PageInPlay() && gm->IsGameplay();
}

bool StateIs(const std::string& name) {
  game::UIManager* ui = Find<game::UIManager>();
  // A missing blocker counts as lowered, but a missing UI manager makes every state false. INGAME
  // also needs the manager to be in gameplay, not just the screen to be shown.
  bool settled = ui && !(ui->raycast && ui->raycast->ActiveInHierarchy());
  return settled && ui->Ready() && game::UISTATEName(ui->currState) == name &&
         (name != "INGAME" || InGameReady());
}

void BackKey(ScriptDriver& d) {
  engine::Input::Push({engine::InputEvent::Kind::KEY_DOWN, {}, engine::KEY_BACK});
  d.Step();
}

// Created empty on the first call and shared from then on; callers append through the reference,
// and nothing here clears it.
engine::Json& Heard() {
  static engine::Json heard = engine::Json::array();
  return heard;
}

}  // namespace app::harness

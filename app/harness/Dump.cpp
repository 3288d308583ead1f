#include <cstddef>
#include <string>
#include <vector>

#include "../AdOverlay.hpp"
#include "Actions.hpp"
#include "GameHarness.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/platform/AndroidPlugin.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/MobileAnalytics.hpp"
#include "engine/platform/Notifications.hpp"
#include "engine/platform/SocialSdk.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/platform/VideoPlayer.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "engine/platform/sdk/AttributionSdk.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/WidgetQueries.hpp"
#include "game/core/GameManager.hpp"
#include "game/drawing/CheckPixel.hpp"
#include "game/drawing/DrawLine.hpp"
#include "game/drawing/FillingSprite.hpp"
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

using engine::Harness;
using engine::Json;
using namespace harness;

namespace {

// The screen corners of the first sprite on or under an object, through the main camera.
engine::Json SpriteCorners(engine::Object* object) {
  auto* renderer = object ? object->GetComponentInChildren<engine::SpriteRenderer>() : nullptr;
  if (!renderer || !renderer->sprite) return nullptr;
  const engine::Sprite& sprite = renderer->sprite->sprite;
  glm::vec2 lo = -sprite.Pivot() * sprite.Size(), hi = (1.0f - sprite.Pivot()) * sprite.Size();
  engine::Json out = engine::Json::array();
  for (glm::vec2 corner : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)})
    if (auto at = WorldToScreen(renderer->GetTransform().TransformPoint(glm::vec3(corner, 0.0f))))
      out.push_back({at->x, at->y});
  return out;
}

Json RectJson(const engine::UiRect& r) {
  return {r.min.x, r.min.y, r.max.x, r.max.y};
}

// The screen rectangle around world points seen through the main camera; null when none projects.
Json ScreenBox(const std::vector<glm::vec3>& world) {
  engine::UiRect box{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
  for (const glm::vec3& p : world)
    if (auto at = WorldToScreen(p)) box = {glm::min(box.min, *at), glm::max(box.max, *at)};
  return box.Empty() ? Json(nullptr) : RectJson(box);
}

// The screen rectangle of the first sprite on or under an object.
Json SpriteBox(engine::Object* object) {
  auto* renderer = object ? object->GetComponentInChildren<engine::SpriteRenderer>() : nullptr;
  if (!renderer || !renderer->sprite) return nullptr;
  const engine::Sprite& sprite = renderer->sprite->sprite;
  const glm::vec2 lo = -sprite.Pivot() * sprite.Size(), hi = (1.0f - sprite.Pivot()) * sprite.Size();
  std::vector<glm::vec3> corners;
  for (glm::vec2 corner : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)})
    corners.push_back(renderer->GetTransform().TransformPoint(glm::vec3(corner, 0.0f)));
  return ScreenBox(corners);
}

// What lies on the page in play, each with its screen rectangle: the page, its allowed areas and
// the stickers (as the player sees them: the lifted copy of one in hand).
Json PageContent(game::LevelController* level) {
  Json out = Json::array();
  if (!level || !level->baseObject) return out;
  engine::Object* diary = level->baseObject->GetObject();
  out.push_back({{"name", "page"}, {"rect", SpriteBox(diary->Find("Page"))}});
  for (auto* area : diary->GetComponentsInChildren<engine::BoxCollider2D>()) {
    if (area->GetObject()->tag != "InsideArea") continue;
    std::vector<glm::vec3> corners;
    for (glm::vec2 k : {glm::vec2(-0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f), glm::vec2(-0.5f, 0.5f)})
      corners.push_back(area->GetTransform().TransformPoint(glm::vec3(area->offset + k * area->size, 0.0f)));
    out.push_back({{"name", "area"}, {"rect", ScreenBox(corners)}});
  }
  for (const auto& item : level->itemList)
    if (item)
      out.push_back({{"name", item->GetObject()->Parent()->name}, {"rect", SpriteBox(item->GetObject())}});
  return out;
}

// Where the page and its content, the pencil case, the shown hints, the banner and the controls
// and texts are on screen, next to the screen's insets: what the framing checks on phone-shaped
// screens look at.
engine::Json Framing() {
  engine::Json widgets = engine::Json::array();
  for (const engine::ShownWidget& w : engine::ShownControlsAndTexts())
    widgets.push_back({{"name", w.name}, {"rect", RectJson(w.rect)}});
  game::LevelController* level = Level();
  engine::Object* page = level && level->baseObject ? level->baseObject->GetObject()->Find("Page") : nullptr;
  Json hints = Json::array();
  game::UIManager* ui = Find<game::UIManager>();
  if (ui && ui->uiGameplay)
    for (const engine::Ref<engine::Object>& hint :
         {ui->uiGameplay->tutorialControl, ui->uiGameplay->tutorialMatching, ui->uiGameplay->tutorialDraw,
          ui->uiGameplay->tutorialFill})
      if (hint && hint->ActiveInHierarchy()) {
        // The bubble with all it draws (a pointer badge sticks out of it).
        engine::UiRect box{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
        for (auto* image : hint->GetComponentsInChildren<engine::Image>())
          if (auto* rect = image->GetComponent<engine::RectTransform>()) {
            const engine::UiRect r = rect->ScreenRect();
            box = {glm::min(box.min, r.min), glm::max(box.max, r.max)};
          }
        hints.push_back({{"name", hint->name}, {"rect", box.Empty() ? Json(nullptr) : RectJson(box)}});
      }
  const auto banner = BannerScreenRect();
  return {
      {"insets", {engine::Screen::InsetTop(), engine::Screen::InsetBottom()}},
      {"page", SpriteCorners(page)},
      {"pencilCase", SpriteCorners(level && level->pencilCase ? level->pencilCase->GetObject() : nullptr)},
      {"pencilCaseRect", SpriteBox(level && level->pencilCase ? level->pencilCase->GetObject() : nullptr)},
      {"pageContent", PageContent(level)},
      {"hints", hints},
      {"banner", banner ? RectJson(*banner) : Json(nullptr)},
      {"widgets", widgets}};
}

Json ShownScreens() {
  Json out = Json::array();
  game::UIManager* ui = Find<game::UIManager>();
  if (!ui || !ui->canvas) return out;
  for (engine::Object* screen : ui->canvas->Children())
    if (screen->ActiveSelf()) out.push_back(screen->name);
  return out;
}

// Where a finger would go to move each sticker, in screen pixels from the bottom-left: where it
// is and where it belongs. The browser tests drag with touches there.
Json StickerDrags() {
  Json out = Json::array();
  game::LevelController* level = Level();
  for (std::size_t i = 0; level && i < level->itemList.size(); ++i) {
    engine::Object* root = level->itemList[i] ? level->itemList[i]->GetObject()->Parent() : nullptr;
    if (!root) continue;
    glm::vec3 from = root->transform.Position();
    // Where the finger lets go: a held sticker rides above it.
    glm::vec2 spot = SpotOf(*level, i) - glm::vec2(0.0f, game::StickerLift::LIFT);
    auto a = WorldToScreen(from);
    auto b = WorldToScreen({spot.x, spot.y, from.z});
    if (a && b) out.push_back({{"from", {a->x, a->y}}, {"to", {b->x, b->y}}});
  }
  return out;
}

// The part of its picture that each of the result's two images shows (target, yours), as
// shares of the picture: x, y, width, height from the bottom-left.
Json ResultPictures() {
  Json out = Json::array();
  game::UIManager* ui = Find<game::UIManager>();
  for (std::size_t i = 0; ui && ui->uiResult && i < ui->uiResult->compareImage.size(); ++i) {
    const engine::Image* image = ui->uiResult->compareImage[i].Get();
    const engine::Texture* texture = image && image->sprite ? image->sprite->sprite.GetTexture() : nullptr;
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
      out.push_back(nullptr);
      continue;
    }
    const engine::Rect r = image->sprite->sprite.TextureRect();
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    out.push_back({r.x / w, r.y / h, r.width / w, r.height / h});
  }
  return out;
}

Json Phase() {
  game::GameManager* gm = Find<game::GameManager>();
  game::LevelController* level = Level();
  if (!gm || !level) return Json(nullptr);
  if (gm->IsDrawing()) return Json("drawing");
  if (gm->IsFilling()) return Json("filling");
  if (gm->IsGameplay()) return Json("gameplay");
  if (level->OpeningRunning()) return Json("opening");
  bool allPlaced = !level->itemList.empty();
  for (const auto& item : level->itemList)
    if (!item || !item->PlayerControl() || !item->PlayerControl()->IsComplete()) allPlaced = false;
  return allPlaced ? Json("closing") : Json(nullptr);
}

Json Stickers() {
  Json out = Json::array();
  game::LevelController* level = Level();
  if (!level) return out;
  for (const auto& item : level->itemList) {
    if (!item) continue;
    engine::Object* root = item->GetObject()->Parent();
    glm::vec3 p = root ? root->transform.Position() : glm::vec3(0.0f);
    game::PlayerControl* control = item->PlayerControl();
    glm::vec4 tint = control && control->sprite ? control->sprite->color : glm::vec4(0.0f);
    game::StickerLift* lift = root ? root->GetComponent<game::StickerLift>() : nullptr;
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
}

Json Filling() {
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
}

Json Lines() {
  Json out = Json::array();
  game::GameManager* gm = Find<game::GameManager>();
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
}

// Every stand-in's list is present, empty when the stand-in was never asked anything, so a test
// can tell "no call" from "no such list".
Json Calls() {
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
  if (game::AudioManager* audio = Find<game::AudioManager>())
    for (const auto& p : audio->PlayedEffects())
      sfx.push_back({{"name", static_cast<int>(p.sfx)}, {"played", p.played}});
  calls["sfx"] = sfx;
  calls["haptics"] = engine::Haptics::CallsJson();
  calls["urls"] = engine::UrlOpener::CallsJson();
  calls["plugin"] = engine::AndroidPlugin::CallsJson();
  calls["video"] = engine::VideoPlayer::CallsJson();
  return calls;
}

// What the screens show and the speakers play, and the clock.
void AddScreenDump() {
  Harness::AddDump("uiState", [] {
    game::UIManager* ui = Find<game::UIManager>();
    return Json(ui ? game::UISTATEName(ui->currState) : "none");
  });
  Harness::AddDump("screens", ShownScreens);
  Harness::AddDump("texts", [] {
    Json out = Json::array();
    for (const auto& t : engine::VisibleTexts()) out.push_back(t);
    return out;
  });
  Harness::AddDump("screen", [] {
    // The framebuffer as the next frame draws it, after any change of resolution.
    engine::RenderSystem* render = engine::RenderSystem::Current();
    if (render) render->RenderScreen();
    return Json{{"width", render ? render->Screen().Width() : engine::Screen::Width()},
                {"height", render ? render->Screen().Height() : engine::Screen::Height()}};
  });
  Harness::AddDump("framing", [] { return Framing(); });
  Harness::AddDump("sound", [] { return Heard(); });
  Harness::AddDump("groove", [] {
    game::LevelController* level = Level();
    return level && level->Groove() ? engine::Json(level->Groove()->Volume()) : engine::Json(nullptr);
  });
  Harness::AddDump("clock", [] {
    return engine::Json{{"frames", engine::Time::FrameCount()},
                        {"realSeconds", engine::Time::RealTimeSinceStart()}};
  });
}

// Where a finger would go: the widgets that take a press and the stickers' drags.
void AddPressDump() {
  Harness::AddDump("buttons", [] {
    Json out = Json::array();
    for (const std::string& name : engine::ClickableWidgets()) out.push_back(name);
    return out;
  });
  Harness::AddDump("stickerDrags", StickerDrags);
  // Where each of them sits on screen, for scripts that press them as raw taps.
  Harness::AddDump("widgets", [] {
    Json out = Json::object();
    for (const std::string& name : engine::ClickableWidgets())
      if (auto at = engine::FindClickableWidget(name)) out[name] = {at->x, at->y};
    return out;
  });
}

// The result screen and how far the player has got.
void AddProgressDump() {
  Harness::AddDump("resultPictures", ResultPictures);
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
}

// The level in play: its phase, its stickers and what the player has drawn and filled.
void AddLevelDump() {
  Harness::AddDump("phase", Phase);
  Harness::AddDump("stickers", Stickers);
  Harness::AddDump("allowedArea", [] { return Json(game::StickerLift::AllowedAreaShown()); });
  Harness::AddDump("areaEdges", [] {
    Json out = Json::array();
    for (const auto& edge : game::StickerLift::LitEdges())
      out.push_back(
          {{"side", edge.side}, {"from", {edge.min.x, edge.min.y}}, {"to", {edge.max.x, edge.max.y}}});
    return out;
  });
  Harness::AddDump("completion", [] {
    game::LevelController* level = Level();
    return level ? Json(level->TotalCompletion()) : Json(nullptr);
  });
  Harness::AddDump("filling", Filling);
  Harness::AddDump("lines", Lines);
}

}  // namespace

void AddGameDump() {
  AddScreenDump();
  AddPressDump();
  AddProgressDump();
  AddLevelDump();
  Harness::AddDump("calls", Calls);
}

}  // namespace app

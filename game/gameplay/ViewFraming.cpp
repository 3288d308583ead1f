#include "game/gameplay/ViewFraming.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/GameManager.hpp"
#include "game/gameplay/BaseDiary.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/gameplay/MainCamera.hpp"
#include "game/gameplay/PencilCase.hpp"
#include "game/ui/UIGameplay.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

namespace {

MainCamera* Rig() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->GetComponent<MainCamera>() : nullptr;
}

// The lowest and highest screen row of a sprite on or under an object, as `camera` sees it.
void Rows(engine::Object* object, const engine::CameraParams& camera, glm::vec2& rows) {
  auto* renderer = object ? object->GetComponentInChildren<engine::SpriteRenderer>() : nullptr;
  if (!renderer || !renderer->sprite) return;
  const engine::Sprite& sprite = renderer->sprite->sprite;
  const glm::vec2 lo = -sprite.Pivot() * sprite.Size(), hi = (1.0f - sprite.Pivot()) * sprite.Size();
  const glm::ivec2 screen(engine::Screen::Width(), engine::Screen::Height());
  for (glm::vec2 corner : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}) {
    const float y =
        camera.WorldToScreen(renderer->GetTransform().TransformPoint(glm::vec3(corner, 0.0f)), screen).y;
    rows = {std::min(rows.x, y), std::max(rows.y, y)};
  }
}

// How far a band of the HUD laid out from the screen's edge reaches in, in reference pixels.
float Reach(engine::Object* band) {
  auto* rect = band ? band->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? std::abs(rect->anchoredPosition.y) + rect->sizeDelta.y : 0.0f;
}

}  // namespace

glm::vec2 ViewFraming::ClearRows() {
  const float height = static_cast<float>(engine::Screen::Height());
  glm::vec2 rows(static_cast<float>(engine::Screen::InsetBottom()),
                 height - static_cast<float>(engine::Screen::InsetTop()));
  UIManager* ui = UIManager::Instance();
  engine::Object* hud = ui && ui->uiGameplay ? ui->uiGameplay->GetObject() : nullptr;
  auto* rect = hud ? hud->GetComponent<engine::RectTransform>() : nullptr;
  engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
  if (!canvas) return rows;
  // The bands as the template lays them out, scaled as the canvas is: the HUD's own place on screen
  // may be stale while it is hidden.
  const float scale = canvas->ScaleFactor();
  rows.x += Reach(hud->Find("BannerStrip")) * scale + GAP;
  rows.y -= Reach(hud->Find("HintRow")) * scale + GAP;
  return rows;
}

glm::vec2 ViewFraming::Lens() {
  MainCamera* rig = Rig();
  GameManager* gm = GameManager::Instance();
  LevelController* level = gm ? gm->LevelController() : nullptr;
  const float height = static_cast<float>(engine::Screen::Height());
  if (!rig || !rig->cam || !level || height <= 0.0f) return {1.0f, 0.0f};
  // The camera in its play placement, at the level's near field of view, without a lens.
  engine::CameraParams play = rig->cam->ParamsFor(level->FovNearSize());
  play.lensScale = 1.0f;
  play.lensShift = 0.0f;
  play.world = glm::translate(glm::mat4(1.0f), rig->afterPos) *
               glm::mat4_cast(engine::Transform::FromEuler(rig->afterRot));
  glm::vec2 rows(1e9f, -1e9f);
  Rows(level->baseObject ? level->baseObject->GetObject()->Find("Page") : nullptr, play, rows);
  Rows(level->pencilCase ? level->pencilCase->GetObject() : nullptr, play, rows);
  if (rows.x > rows.y) return {1.0f, 0.0f};
  // In halves of the screen's height from its centre, as the lens counts.
  const glm::vec2 content = rows / height * 2.0f - 1.0f, clear = ClearRows() / height * 2.0f - 1.0f;
  const float scale = std::clamp((clear.y - clear.x) / std::max(content.y - content.x, 1e-4f), 0.05f, 1.0f);
  // Of the shifts that keep the framed view between the strips, the one closest to none.
  const float low = clear.x - content.x * scale, high = clear.y - content.y * scale;
  return {scale, low <= high ? std::clamp(0.0f, low, high) : (low + high) * 0.5f};
}

void ViewFraming::OnLateFrame() {
  MainCamera* rig = Rig();
  if (!rig || !rig->cam) return;
  const glm::vec2 lens = Lens();
  rig->cam->lensScale = lens.x;
  rig->cam->lensShift = lens.y;
}

}  // namespace game

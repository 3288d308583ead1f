/*
 * Plays a looping drag demonstration by recomputing the hand and ghost each late frame from a
 * single clock, seconds_. The path runs from the first item's resting place to the first target
 * spot, both projected to the screen, so it follows the camera. Whenever something needed is
 * absent, or the sticker is taken or placed, both images hide and the clock returns to 0, so the
 * next showing starts from the beginning.
 */
#include "game/ui/TutorialHand.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/GameManager.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/gameplay/PlayerControl.hpp"

namespace game {

namespace {

// Eases in and out between 0 and 1. The clamp lets callers pass times outside the phase: they get
// exactly 0 before it and 1 after it.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void TutorialHand::OnEnable() {
  seconds_ = 0.0f;
  Show(false);
}

void TutorialHand::OnDisable() {
  Show(false);
}

void TutorialHand::Show(bool shown) {
  if (hand) hand->GetObject()->SetActive(shown);
  if (ghost) ghost->GetObject()->SetActive(shown);
}

void TutorialHand::OnLateFrame() {
  GameManager* gm = GameManager::Instance();
  LevelController* level = gm ? gm->LevelController() : nullptr;
  engine::Camera* camera = engine::Camera::Main();
  Item* first = level && !level->itemList.empty() ? level->itemList[0].Get() : nullptr;
  PlayerControl* control = first ? first->PlayerControl() : nullptr;
  // Out of the way while the player has the sticker, and once it is placed.
  if (!hand || !ghost || !camera || !control || level->targetedStickerPos.empty() || control->CanDrag() ||
      control->IsComplete()) {
    Show(false);
    seconds_ = 0.0f;
    return;
  }
  Show(true);
  // Unscaled time keeps the hand moving while game time is stopped, and fmod wraps the clock while
  // keeping the remainder.
  seconds_ = std::fmod(seconds_ + engine::Time::UnscaledDeltaTime(), LOOP_SECONDS);
  const glm::vec3 rest = control->GetObject()->transform.Position();
  const glm::vec2 spot = level->targetedStickerPos[0];
  const glm::vec3 from = camera->WorldToScreenPoint(rest);
  // The spot has only x and y, so it borrows the sticker's depth to be projected from the same
  // plane.
  const glm::vec3 to = camera->WorldToScreenPoint({spot.x, spot.y, rest.z});
  // 0-0.3 s appear and press, 0.3-1.4 s carry, 1.4-1.7 s let go, then fade.
  const float t = seconds_;
  // At 0.85 s this is Smooth(0.5) = 0.5, halfway along the path.
  const float carry = Smooth((t - 0.3f) / 1.1f);
  // Fades in over 0.3 s and out from 1.7 s: 0.5 at 1.9 s and 0 from 2.1 s, which leaves a short
  // blank before the loop restarts.
  const float alpha = t < 0.3f ? t / 0.3f : t < 1.7f ? 1.0f : std::max(0.0f, 1.0f - (t - 1.7f) / 0.4f);
  // Scale drops from 1.15 to 1 as the finger presses, then grows back after release, reaching 1.15
  // at 1.55 s.
  const float press = t < 0.3f   ? 1.15f - 0.15f * (t / 0.3f)
                      : t < 1.4f ? 1.0f
                                 : std::min(1.15f, 1.0f + (t - 1.4f));
  const glm::vec3 at = from + (to - from) * carry;
  hand->GetObject()->transform.Position(glm::vec3(at.x, at.y, 0.0f));
  hand->GetObject()->transform.localScale = glm::vec3(press, press, 1.0f);
  hand->color.a = alpha;
  // The faint sticker under the fingertip, at its size on screen.
  ghost->GetObject()->transform.Position(glm::vec3(at.x, at.y, 0.0f));
  // At most 0.55 opaque, and gone by 1.7 s while the hand is still fully visible.
  ghost->color.a = 0.55f * alpha * (t < 1.4f ? 1.0f : 1.0f - Smooth((t - 1.4f) / 0.3f));
  if (control->sprite && control->sprite->sprite) {
    ghost->sprite = control->sprite->sprite;
    const glm::vec2 size = control->sprite->sprite->sprite.Size();
    const glm::vec3 scale = control->sprite->GetTransform().localScale;
    // Projects a point one sprite width to the right of the sticker; its distance from the start
    // is the width in screen pixels.
    const glm::vec3 edge = camera->WorldToScreenPoint(rest + glm::vec3(size.x * scale.x, 0.0f, 0.0f));
    const engine::Canvas* canvas = ghost->GetComponent<engine::RectTransform>()->RootCanvas();
    const float factor = canvas ? canvas->ScaleFactor() : 1.0f;
    // sizeDelta is in canvas units, so pixels are divided by the canvas scale: 180 pixels at
    // factor 1.5 give 120. The height follows the sprite's proportions, and the small minimums
    // prevent division by zero.
    const float side = std::fabs(edge.x - from.x) / std::max(factor, 1e-3f);
    ghost->GetComponent<engine::RectTransform>()->sizeDelta =
        glm::vec2(side, side * size.y / std::max(size.x, 1e-3f));
  }
}

}  // namespace game

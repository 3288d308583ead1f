/*
 * Reports trigger overlaps to the PlayerControl found up the tree. Its collide field counts
 * blocking overlaps, up on begin and down on end, while insideArea is a plain flag. The callbacks
 * change them only during gameplay.
 */
#include "game/gameplay/CollideCheck.hpp"

#include "engine/physics/Collider2D.hpp"
#include "game/core/GameManager.hpp"
#include "game/gameplay/PlayerControl.hpp"

namespace game {

namespace {
constexpr glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};

bool Blocks(const std::string& tag) {
  return tag == "Item" || tag == "Border";
}
}  // namespace

// The sticker's drag component: on the nearest object up the sticker's tree that has one.
void CollideCheck::OnFirstFrame() {
  // Starts at the parent, so a PlayerControl on this same object is passed over.
  for (engine::Object* o = GetObject()->Parent(); o && !control; o = o->Parent())
    control = o->GetComponent<PlayerControl>();
}

void CollideCheck::OnTriggerBegin(engine::Collider2D& other) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->IsGameplay() || !control) return;
  const std::string& tag = other.GetObject()->tag;
  if (Blocks(tag)) {
    if (control->sprite) control->sprite->color = RED;
    control->collide += 1;
  }
  if (!control->insideArea && tag == "InsideArea") control->insideArea = true;
}

void CollideCheck::OnTriggerEnd(engine::Collider2D& other) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->IsGameplay() || !control) return;
  const std::string& tag = other.GetObject()->tag;
  if (Blocks(tag)) {
    if (control->sprite) control->sprite->color = control->RestingColor();
    control->collide -= 1;
  }
  // Restores the tint when another overlap remains: leaving one of two stickers takes collide from
  // 2 to 1, and the resting colour just set turns red again.
  if (control->collide > 0 && control->sprite) control->sprite->color = RED;
  if (control->insideArea && tag == "InsideArea") control->insideArea = false;
}

}  // namespace game

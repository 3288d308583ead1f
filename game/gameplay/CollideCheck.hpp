#pragma once
// Counts a sticker's overlaps with other stickers and borders, tells whether it is inside the
// page's allowed area, and tints it red while it overlaps something.
#include "engine/assets/Reflect.hpp"

namespace game {

class PlayerControl;

class CollideCheck : public engine::Behaviour {
 public:
  void OnFirstFrame() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  void OnTriggerEnd(engine::Collider2D& other) override;

 private:
  engine::Ref<PlayerControl> control;
};

}  // namespace game

#pragma once
// The pencil case of a level; the level controller plays its animator state "Open".
#include "engine/anim/Animator.hpp"
#include "engine/assets/Reflect.hpp"

namespace game {

class PencilCase : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> anim;
  ENGINE_REFLECT(PencilCase, anim)
};

}  // namespace game

#pragma once
// The diary page of a level; the level controller plays its animator states "NONE", "OPEN" and
// "CLOSE".
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/assets/Reflect.hpp"

namespace game {

class BaseDiary : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> anim;
  ENGINE_REFLECT(BaseDiary, anim)

  engine::Animator* Anim() const { return anim.Get(); }
  void Anim(engine::Animator* animator) { anim = animator; }

  void OnFirstFrame() override;
  void PlayAnim(const std::string& name);
};

}  // namespace game

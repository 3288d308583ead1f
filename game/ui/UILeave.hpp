#pragma once
// The leave confirmation over the main menu.
#include "engine/anim/Animator.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/ui/Button.hpp"

namespace game {

class UILeave : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> cancel, confirm;
  ENGINE_REFLECT(UILeave, cancel, confirm)

  void OnFirstFrame() override;
  void Cancel();
  void Confirm();

 private:
  engine::Ref<engine::Animator> anim;
};

}  // namespace game

#pragma once
// A simpler end-of-stage screen component, for a template that uses it instead of UIResult.
#include "engine/anim/Animator.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UIFinalResult : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> nextStage;
  engine::Ref<engine::Text> completeText;
  ENGINE_REFLECT(UIFinalResult, nextStage, completeText)

  void OnFirstFrame() override;
  void EnableUIResult();
  void NextStage();

 private:
  engine::Ref<engine::Animator> anim;
};

}  // namespace game

#pragma once
// The start-up screen: an animated "LOADING" caption until the start-up closes it.
#include "engine/anim/Animator.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UILoading : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> loading;
  ENGINE_REFLECT(UILoading, loading)

  void OnFirstFrame() override;
  void FadeAnimation();

 private:
  engine::Task LoadingText();
  engine::Task Close();
  engine::Ref<engine::Animator> anim;
};

}  // namespace game

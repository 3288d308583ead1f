#pragma once
// The main menu: play, stage select, settings and the album.
#include "engine/anim/Animator.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/ui/Button.hpp"

namespace game {

class UIMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> setting, play, stageSelect, album;
  ENGINE_REFLECT(UIMenu, setting, play, stageSelect, album)

  void OnFirstFrame() override;
  void EnableUIMenu();
  void Play();
  void StageSelect();
  void Setting();
  void Album();

 private:
  engine::Ref<engine::Animator> anim;
};

}  // namespace game

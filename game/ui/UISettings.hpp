#pragma once
// The settings screen: sound, music and vibration switches that apply, save and report the choice.
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "game/ui/ToggleData.hpp"

namespace game {

class UISettings : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> accept;
  std::vector<ToggleData> toggleData;  // 0 sound, 1 music, 2 vibration
  ENGINE_REFLECT(UISettings, anim, accept, toggleData)

  void Init();
  void Accept();
  void Sound(bool active);
  void Music(bool active);
  void Vibrate(bool active);
};

}  // namespace game

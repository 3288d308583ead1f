#pragma once
// The pause screen over the game: resume, home, and switches that mirror the settings screen's.
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "game/ui/ToggleData.hpp"

namespace game {

class UIPause : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> resume, home;
  std::vector<ToggleData> toggleData;  // 0 sound, 1 music, 2 vibration
  ENGINE_REFLECT(UIPause, anim, resume, home, toggleData)

  void Init();
  void Resume();
  void Home();
  void Sound(bool active);
  void Music(bool active);
  void Vibrate(bool active);
};

}  // namespace game

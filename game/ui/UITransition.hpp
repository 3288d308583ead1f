#pragma once
// A full-screen image that fades in, lets the game manager load or end a level behind it,
// requests the next state and fades out again.
#include "engine/assets/Reflect.hpp"
#include "engine/ui/Image.hpp"

namespace game {

class UITransition : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> background;
  ENGINE_REFLECT(UITransition, background)

  void StartTransition(bool loadStage, bool retry, float delay);
  void StartTransition(int stage, float delay);

 private:
  engine::Task LevelTransition(bool loadStage, bool retry, float delay);
  engine::Task StageTransition(int stage, float delay);
};

}  // namespace game

#pragma once
// A full-screen picture that fades in, lets the game manager load or end a level behind it,
// requests the next state and fades out again. Whatever sits on the picture fades with it, so
// the screen never turns one flat colour while it waits.
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "engine/ui/Image.hpp"

namespace game {

class UITransition : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> background;
  ENGINE_REFLECT(UITransition, background)

  void StartTransition(bool loadStage, bool retry, float delay);
  void StartTransition(int stage, float delay);
  void OnLateFrame() override;

 private:
  engine::Task LevelTransition(bool loadStage, bool retry, float delay);
  engine::Task StageTransition(int stage, float delay);

  // The pictures on the background and their own opacity, taken the first time it shows.
  std::vector<std::pair<engine::Ref<engine::Graphic>, float>> overlays_;
  bool overlaysTaken_ = false;
};

}  // namespace game

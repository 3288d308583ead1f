#pragma once
// The stage select screen: pick an unlocked stage and start its first level.
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/ui/Button.hpp"

namespace game {

// A page of the stage select that receives nine stage buttons.
struct StagePanel {
  engine::Ref<engine::Object> panelStage;
  ENGINE_REFLECT(StagePanel, panelStage)
};

class UIStageSelect : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> mainMenu, playGame, album;
  std::vector<StagePanel> stageData;
  ENGINE_REFLECT(UIStageSelect, anim, mainMenu, playGame, album, stageData)

  void OnFirstFrame() override;
  void MainMenu();
  void PlayGame();
  // The album at the selected stage.
  void Album();
};

}  // namespace game

/*
 * Ties a stage number to its widgets; a click only records the choice in UIManager and does not
 * start the stage.
 */
#pragma once
// One stage's button on the stage select.
#include "engine/assets/Reflect.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class StageButton : public engine::Behaviour {
 public:
  // Counted from 1; its entry in UIManager's stageBtn is level - 1.
  int level = 1;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Button> unlocked;
  engine::Ref<engine::Object> selectPanel, locked, completed;
  ENGINE_REFLECT(StageButton, level, levelText, unlocked, selectPanel, locked, completed)

  void OnFirstFrame() override;
  void EnableStageButton();
  void SelectStage();
};

}  // namespace game

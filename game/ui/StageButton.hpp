#pragma once
// One stage's button on the stage select.
#include "engine/assets/Reflect.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class StageButton : public engine::Behaviour {
 public:
  int level = 1;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Button> unlocked;
  engine::Ref<engine::Object> selectPanel, locked, completed;
  // The stage's progress: pages done, the best match and the latest page the player made.
  engine::Ref<engine::Text> caption, thumbNumber, matchText;
  engine::Ref<engine::Object> thumbFrame, matchBadge;
  engine::Ref<engine::Image> thumbnail;
  ENGINE_REFLECT(StageButton, level, levelText, unlocked, selectPanel, locked, completed, caption,
                 thumbNumber, matchText, thumbFrame, matchBadge, thumbnail)

  // How many of the stage's three pages are done: those the album keeps, and all three of a stage
  // the record has passed (pages made before the album was kept count too).
  static int PagesDone(int stage, int recordStage, int kept);

  void OnFirstFrame() override;
  void EnableStageButton();
  void SelectStage();
};

}  // namespace game

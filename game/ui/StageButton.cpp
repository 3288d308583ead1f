/*
 * Keeps a single stage highlighted through UIManager's levelSelected, which the buttons share: a
 * click clears the previous button's panel, then shows its own and stores its level.
 */
#include "game/ui/StageButton.hpp"

#include "game/core/GameManager.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

void StageButton::OnFirstFrame() {
  if (unlocked) unlocked->onClick += ([this] { SelectStage(); });
}

void StageButton::EnableStageButton() {
  if (selectPanel) selectPanel->SetActive(false);
  GameManager* gm = GameManager::Instance();
  // Stages below the current one count as completed: at stage 4, buttons 1 to 3 show the mark.
  if (completed && gm) completed->SetActive(level < gm->Stage());
}

void StageButton::SelectStage() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
  Haptic(HAPTICS::LIGHT);
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  // Levels count from 1 and stageBtn from 0; a levelSelected of 0 gives -1 and is skipped. The old
  // panel goes off first, so clicking the selected button again leaves it lit.
  int previous = ui->levelSelected - 1;
  if (previous >= 0 && previous < Const::TOTAL_STAGE)
    if (StageButton* old = ui->stageBtn[previous].Get(); old && old->selectPanel)
      old->selectPanel->SetActive(false);
  if (selectPanel) selectPanel->SetActive(true);
  ui->levelSelected = level;
}

}  // namespace game

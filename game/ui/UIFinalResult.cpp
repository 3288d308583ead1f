/*
 * Fills in the completion text when the screen is enabled and, on the button, asks UIManager for a
 * transition.
 */
#include "game/ui/UIFinalResult.hpp"

#include "game/core/GameManager.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/ui/UIManager.hpp"
#include "game/ui/UIResult.hpp"

namespace game {

void UIFinalResult::OnFirstFrame() {
  anim = GetObject()->GetComponent<engine::Animator>();
  if (nextStage) nextStage->onClick += ([this] { NextStage(); });
}

void UIFinalResult::EnableUIResult() {
  GameManager* gm = GameManager::Instance();
  // The wording comes from UIResult, so both result screens phrase it alike.
  if (completeText && gm) completeText->text = UIResult::FinalText(gm->CurrStage(), gm->Stage());
}

void UIFinalResult::NextStage() {
  // Checked before the sound and haptic, so a refused press has no effect at all.
  if (!UIManager::ActionAllowed()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
  Haptic(HAPTICS::LIGHT);
  if (UIManager* ui = UIManager::Instance()) ui->StartTransition(true, false, 0.0f);
}

}  // namespace game

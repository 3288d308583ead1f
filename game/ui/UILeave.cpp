/*
 * Handles the two answers of the leave dialog, both ignored while the input gate is closed.
 * Cancel, which the back key also calls, starts the Close animation and asks for MENU 0.33 s
 * later; Confirm quits.
 */
#include "game/ui/UILeave.hpp"

#include "engine/core/Runtime.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

void UILeave::OnFirstFrame() {
  anim = GetObject()->GetComponent<engine::Animator>();
  if (cancel) cancel->onClick += ([this] { Cancel(); });
  if (confirm) confirm->onClick += ([this] { Confirm(); });
}

void UILeave::Cancel() {
  if (!UIManager::ActionAllowed()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::DECLINE);
  Haptic(HAPTICS::LIGHT);
  if (anim) anim->Play("Close");
  if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::MENU, 0.33f);
}

void UILeave::Confirm() {
  if (!UIManager::ActionAllowed()) return;
  engine::Runtime::Current().Quit();
}

}  // namespace game

/*
 * Handles the stage select's three buttons once UIManager::ActionAllowed lets a click through. The
 * chosen stage is not kept here: PlayGame and Album both read it from UIManager::levelSelected,
 * PlayGame to start that stage and Album to open the album at it.
 */
#include "game/ui/UIStageSelect.hpp"

#include "game/feedback/AudioManager.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

namespace {
void Accept() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
  Haptic(HAPTICS::LIGHT);
}
}  // namespace

void UIStageSelect::OnFirstFrame() {
  // An animator already assigned through the reflected field is kept; the lookup only fills an
  // empty one.
  if (!anim) anim = GetObject()->GetComponent<engine::Animator>();
  if (mainMenu) mainMenu->onClick += ([this] { MainMenu(); });
  if (playGame) playGame->onClick += ([this] { PlayGame(); });
  if (album) album->onClick += ([this] { Album(); });
}

void UIStageSelect::MainMenu() {
  if (!UIManager::ActionAllowed()) return;
  Accept();
  if (anim) anim->Play("Close");
  if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::MENU, 0.34f);
}

void UIStageSelect::PlayGame() {
  if (!UIManager::ActionAllowed()) return;
  Accept();
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  ui->UIState(UISTATE::INGAME, 0.3f);
  ui->StartTransition(ui->levelSelected, 0.0f);
}

void UIStageSelect::Album() {
  if (!UIManager::ActionAllowed()) return;
  Accept();
  if (UIManager* ui = UIManager::Instance()) ui->OpenAlbum(ui->levelSelected);
}

}  // namespace game

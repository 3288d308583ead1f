/*
 * Turns clicks on four buttons into requests to the game's singletons. OnFirstFrame hooks up
 * whichever buttons are assigned, and each handler first asks UIManager::ActionAllowed, so a
 * refused click gives no sound, haptic or screen change. The handlers keep no stage or level of
 * their own: those live in GameManager, and screen changes go through UIManager.
 */
#include "game/ui/UIMenu.hpp"

#include "game/core/GameManager.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

namespace {
void Accept() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
  Haptic(HAPTICS::LIGHT);
}
}  // namespace

void UIMenu::OnFirstFrame() {
  anim = GetObject()->GetComponent<engine::Animator>();
  if (play) play->onClick += ([this] { Play(); });
  if (stageSelect) stageSelect->onClick += ([this] { StageSelect(); });
  if (setting) setting->onClick += ([this] { Setting(); });
  if (album) album->onClick += ([this] { Album(); });
}

void UIMenu::EnableUIMenu() {}

void UIMenu::Play() {
  if (!UIManager::ActionAllowed()) return;
  Accept();
  if (GameManager* gm = GameManager::Instance()) {
    gm->Level(1);
    gm->StartGame();
  }
  if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::INGAME, 0.33f);
  if (anim) anim->Play("Close");
}

void UIMenu::StageSelect() {
  if (!UIManager::ActionAllowed()) return;
  Accept();
  if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::STAGESELECT, 0.0f);
}

void UIMenu::Setting() {
  if (!UIManager::ActionAllowed()) return;
  Accept();
  if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::SETTINGS, 0.0f);
}

void UIMenu::Album() {
  if (!UIManager::ActionAllowed()) return;
  Accept();
  GameManager* gm = GameManager::Instance();
  // Without a game manager the album opens at stage 1, since there is no current stage to ask for.
  if (UIManager* ui = UIManager::Instance()) ui->OpenAlbum(gm ? gm->CurrStage() : 1);
}

}  // namespace game

#include "game/ui/UITransition.hpp"

#include "engine/anim/Tween.hpp"
#include "game/core/GameManager.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

namespace {

void StartLoadedLevel() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->LevelController()) gm->LevelController()->StartLevel();
}

}  // namespace

void UITransition::StartTransition(bool loadStage, bool retry, float delay) {
  StartTask(LevelTransition(loadStage, retry, delay));
}

void UITransition::StartTransition(int stage, float delay) {
  StartTask(StageTransition(stage, delay));
}

engine::Task UITransition::LevelTransition(bool loadStage, bool retry, float delay) {
  co_await engine::RealSeconds{delay};
  if (background) engine::Tween::Fade(background.Get(), 1.0f, 0.3f);
  co_await engine::RealSeconds{0.3};
  GameManager* gm = GameManager::Instance();
  if (gm && gm->LevelController()) gm->LevelController()->TurnOffItemSound();
  co_await engine::RealSeconds{1.5};
  UIManager* ui = UIManager::Instance();
  if (gm && loadStage) {
    if (!retry) gm->Level(gm->Level() + 1);
    co_await gm->_LoadStage(gm->CurrStage(), gm->Level());
    // A level that cannot load leaves the finished page behind: the player goes home instead.
    if (gm->LoadFailed()) loadStage = false;
  }
  if (gm && loadStage) {
    if (ui) ui->UIState(UISTATE::INGAME, 0.0f);
    co_await engine::NextPhysicsStep{};
    co_await engine::NextPhysicsStep{};
  } else if (gm) {
    co_await gm->_KillGame();
    if (ui) ui->UIState(UISTATE::MENU, 0.0f);
    co_await engine::NextPhysicsStep{};
  }
  engine::Ref<engine::Object> self(GetObject());
  if (!background) co_return;
  engine::Tween::Fade(background.Get(), 0.0f, 0.7f)->RealTime(true)->OnComplete([self, loadStage] {
    if (self) self->SetActive(false);
    if (loadStage) StartLoadedLevel();
  });
}

engine::Task UITransition::StageTransition(int stage, float delay) {
  co_await engine::RealSeconds{delay};
  if (background) engine::Tween::Fade(background.Get(), 1.0f, 0.3f);
  co_await engine::RealSeconds{0.3};
  if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::INGAME, 0.0f);
  if (GameManager* gm = GameManager::Instance()) gm->LoadStage(stage, 1);
  co_await engine::NextPhysicsStep{};
  engine::Ref<engine::Object> self(GetObject());
  if (!background) co_return;
  engine::Tween::Fade(background.Get(), 0.0f, 0.7f)->RealTime(true)->OnComplete([self] {
    if (self) self->SetActive(false);
    StartLoadedLevel();
  });
}

}  // namespace game

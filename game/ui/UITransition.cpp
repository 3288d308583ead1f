#include "game/ui/UITransition.hpp"

#include "engine/anim/Tween.hpp"
#include "game/core/GameManager.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

namespace {

void StartLoadedLevel() {
  if (GameManager* gm = GameManager::Instance()) gm->StartLevelWhenLoaded();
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
  // The next level loads, or the menu's level is made, under the covered screen while the wait
  // for the beat tracks runs, not after it; a load starts once the tracks are silent (0.45 s).
  constexpr double TRACKS_SILENT = 0.5, WAIT = 1.5;
  engine::TaskHandle work;
  if (gm && loadStage) {
    co_await engine::RealSeconds{TRACKS_SILENT};
    if (!retry) gm->Level(gm->Level() + 1);
    work = gm->StartTask(gm->_LoadStage(gm->CurrStage(), gm->Level()));
    co_await engine::RealSeconds{WAIT - TRACKS_SILENT};
    while (work.Running()) co_await engine::NextFrame{};
    // A level that cannot load leaves the finished page behind: the player goes home instead.
    if (gm->LoadFailed()) {
      loadStage = false;
      co_await gm->_KillGame();
    }
  } else if (gm) {
    work = gm->StartTask(gm->_KillGame());
    co_await engine::RealSeconds{WAIT};
    while (work.Running()) co_await engine::NextFrame{};
  }
  UIManager* ui = UIManager::Instance();
  if (gm && ui) ui->UIState(loadStage ? UISTATE::INGAME : UISTATE::MENU, 0.0f);
  co_await engine::NextPhysicsStep{};
  if (gm && loadStage) co_await engine::NextPhysicsStep{};
  engine::Ref<engine::Object> self(GetObject());
  if (!background) co_return;
  // The next page's opening starts as the screen uncovers, so the camera is already flying in
  // while the picture fades rather than the desk standing still behind it.
  if (loadStage) StartLoadedLevel();
  engine::Tween::Fade(background.Get(), 0.0f, 0.7f)->RealTime(true)->OnComplete([self] {
    if (self) self->SetActive(false);
  });
}

engine::Task UITransition::StageTransition(int stage, float delay) {
  co_await engine::RealSeconds{delay};
  if (background) engine::Tween::Fade(background.Get(), 1.0f, 0.3f);
  co_await engine::RealSeconds{0.3};
  // As on the way to the next level, a stage whose level cannot load keeps the player home.
  GameManager* gm = GameManager::Instance();
  engine::TaskHandle work;
  if (gm) work = gm->StartTask(gm->_LoadStage(stage, 1));
  while (work.Running()) co_await engine::NextFrame{};
  const bool loaded = gm && !gm->LoadFailed();
  if (UIManager* ui = UIManager::Instance()) ui->UIState(loaded ? UISTATE::INGAME : UISTATE::MENU, 0.0f);
  co_await engine::NextPhysicsStep{};
  engine::Ref<engine::Object> self(GetObject());
  if (!background) co_return;
  engine::Tween::Fade(background.Get(), 0.0f, 0.7f)->RealTime(true)->OnComplete([self, loaded] {
    if (self) self->SetActive(false);
    if (loaded) StartLoadedLevel();
  });
}

void UITransition::OnLateFrame() {
  if (!background) return;
  if (!overlaysTaken_) {
    for (engine::Graphic* graphic : background->GetObject()->GetComponentsInChildren<engine::Graphic>(true))
      if (graphic != background.Get()) overlays_.emplace_back(graphic, graphic->color.a);
    overlaysTaken_ = true;
  }
  const float alpha = background->color.a;
  for (auto& [graphic, own] : overlays_)
    if (graphic) graphic->color.a = own * alpha;
}

}  // namespace game

#pragma once
// The one owner of every screen. Its first frame runs the whole start-up as one preloading task;
// afterwards every change of screen goes through UIState, applied after a delay in real time while
// an input blocker covers the screen. It also maps the back key and the application pause.
#include <array>
#include <memory>

#include "engine/assets/Reflect.hpp"
#include "engine/render/SpriteAsset.hpp"
#include "game/core/Const.hpp"
#include "game/core/SingletonComponent.hpp"
#include "game/ui/UISTATE.hpp"

namespace game {

class UILoading;
class UIMenu;
class UIGameplay;
class UILeave;
class UIResult;
class UITransition;
class UIPause;
class UISettings;
class UIStageSelect;
class LevelOrganizer;
class StageButton;

class UIManager : public SingletonComponent<UIManager> {
 public:
  engine::Ref<engine::Object> canvas;
  ENGINE_REFLECT(UIManager, canvas)

  engine::Ref<engine::Object> loadingScreen, mainMenu, gameplay, leaveConfirm, result, pause, settings,
      raycast, transition, stageSelect, finalResult, stageBtnObj;
  engine::Ref<UILoading> uiLoading;
  engine::Ref<UIMenu> uiMenu;
  engine::Ref<UIGameplay> uiGameplay;
  engine::Ref<UILeave> uiLeaveConf;
  engine::Ref<UIResult> uiResult;
  engine::Ref<UITransition> uiTransition;
  engine::Ref<UIPause> uiPause;
  engine::Ref<UISettings> uiSettings;
  engine::Ref<UIStageSelect> uiStageSelect;
  engine::Ref<LevelOrganizer> levelOrganizer;
  std::array<engine::Ref<StageButton>, Const::TOTAL_STAGE> stageBtn;
  engine::Ref<UIResult> uiFinalResult;
  UISTATE currState = UISTATE::MENU;
  int levelSelected = 1;
  bool isRetry = false;
  int levelStage = 0;
  int temp = 0;

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnAppPause(bool paused) override;

  void UIState(UISTATE state, float duration);
  void StartTransition(bool loadStage, bool retry, float delay);
  void StartTransition(int stage, float delay);
  void CompareImage(std::shared_ptr<engine::SpriteAsset> spr);
  void Init();
  void StageSelectLayout();

  // Whether the start-up has finished (for the harness and tests).
  bool Ready() const { return ready_; }

 private:
  engine::Task Preloading();
  void Apply(UISTATE state);
  bool ready_ = false;
};

}  // namespace game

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
class UIAlbum;
class LevelOrganizer;
class StageButton;

class UIManager : public SingletonComponent<UIManager> {
 public:
  engine::Ref<engine::Object> canvas;
  ENGINE_REFLECT(UIManager, canvas)

  engine::Ref<engine::Object> loadingScreen, mainMenu, gameplay, leaveConfirm, result, pause, settings,
      raycast, transition, stageSelect, finalResult, stageBtnObj, album;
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
  engine::Ref<UIAlbum> uiAlbum;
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
  // Opens the album at a stage, over the screen in front (which going back returns to).
  void OpenAlbum(int stage);

  // Whether the start-up has finished (for the harness and tests).
  bool Ready() const { return ready_; }

  // The input gate. It is closed during start-up and from the moment a change of screen, a level
  // transition or the closing of a page is under way until it has been applied; while it is closed
  // the input blocker covers the screen (no press reaches the world, the HUD or a screen button)
  // and the back key does nothing. A full-screen advertisement in front closes it too. Every one-shot action
  // checks it, so a second press of the same button, or the back key, cannot run the action again before the
  // first has taken effect.
  bool InputOpen() const;
  // The pause screen is in front and nothing is leaving it yet: scaled time stands still.
  bool Paused() const { return currState == UISTATE::PAUSE && !(transition && transition->ActiveSelf()); }
  // The page takes input: the gate is open and the HUD is in front (not paused, not ended).
  bool PageInPlay() const { return currState == UISTATE::INGAME && InputOpen(); }
  // The screen of `state` is in front and nothing is leaving it (no screen change, no transition).
  bool InFront(UISTATE state) const;
  // Whether a one-shot action (a screen button or the back key) may run now.
  static bool ActionAllowed() { return Instance() && Instance()->InputOpen(); }
  // Shows the input blocker exactly while the gate is closed by the game itself.
  void RefreshInputGate();
  // A level the player asked for waits for its download: the loading screen covers everything with
  // the download's progress (the input gate stays closed) until the level is there.
  void DownloadWait(bool waiting);
  // Whether the player has asked to play (a level is wanted, not the menu's page behind it).
  bool PlayWanted() const;
  // How many times a result screen has been applied (for the harness's checks).
  long ResultsShown() const { return resultsShown_; }
  // How many level or stage transitions have started.
  long TransitionsStarted() const { return transitionsStarted_; }

 private:
  engine::Task Preloading();
  // Loads a screen's template under the canvas into `field`, or builds its plain stand-in.
  engine::Task LoadScreen(const char* name, engine::Ref<engine::Object>& field, bool active);
  // The plain stand-in of a screen whose template could not be loaded, under the canvas (logged).
  engine::Object* StandIn(const char* name);
  void Apply(UISTATE state);
  // The gate as the game's own changes leave it, whatever advertisement shows.
  bool GateOpen() const;
  bool ready_ = false;
  bool started_ = false;
  int pendingStates_ = 0;
  // The application is in the background: a page that comes into play meanwhile pauses.
  bool inBackground_ = false;
  long resultsShown_ = 0;
  long transitionsStarted_ = 0;
  // Tells the player once, on screen, when progress could not be saved (again only after a save
  // has succeeded); the notice is dismissed with its OK button.
  void ReportFailedSaves();
  engine::Ref<engine::Object> saveNotice_;
  bool saveFailureTold_ = false;
  bool downloadWait_ = false;
};

}  // namespace game

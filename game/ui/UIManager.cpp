/*
 * Builds the screens at start-up, switches between them and decides when input may pass.
 * Preloading loads the templates one after another and ends by requesting the menu. UIState only
 * schedules a change and Apply carries it out later; pendingStates_ counts the changes in between.
 * That count, a running transition, a download wait or a closing page keeps the gate shut. OnFrame
 * refreshes the gate, reports failed saves, pauses a page that comes into play in the background
 * and passes the back key to the screen in front.
 */
#include "game/ui/UIManager.hpp"

#include <functional>
#include <string>

#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/PreLoader.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/feedback/Chronos.hpp"
#include "game/feedback/ScreenOptimizer.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/services/AdsZORManager.hpp"
#include "game/ui/Album.hpp"
#include "game/ui/LevelOrganizer.hpp"
#include "game/ui/Notice.hpp"
#include "game/ui/StageButton.hpp"
#include "game/ui/UIAlbum.hpp"
#include "game/ui/UIGameplay.hpp"
#include "game/ui/UILeave.hpp"
#include "game/ui/UILoading.hpp"
#include "game/ui/UIMenu.hpp"
#include "game/ui/UIPause.hpp"
#include "game/ui/UIResult.hpp"
#include "game/ui/UISettings.hpp"
#include "game/ui/UIStageSelect.hpp"
#include "game/ui/UITransition.hpp"

namespace game {

namespace {

void Show(const engine::Ref<engine::Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Null while there is no GameManager or it has no advertisement manager, so callers test the
// result.
AdsZORManager* Ads() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->adsManager.Get() : nullptr;
}

}  // namespace

void UIManager::OnFirstFrame() {
  Init();
}

void UIManager::Init() {
  StartTask(Preloading());
}

// The reference and the name are used after the wait, so both must outlive the task; Preloading
// passes members and string literals.
engine::Task UIManager::LoadScreen(const char* name, engine::Ref<engine::Object>& field, bool active) {
  co_await PreLoader::Load(
      Const::UI_PATH + name, [&field](engine::Object* o) { field = o; }, canvas.Get(), active);
  if (field) co_return;
  field = StandIn(name);
  if (field) field->SetActive(active);
}

engine::Object* UIManager::StandIn(const char* name) {
  // A screen without its template is a plain message with a way on, never a dead screen.
  engine::Log::Error("UIManager: the screen template '" + Const::UI_PATH + name +
                     "' could not be loaded; a plain screen stands in");
  return BuildPlainScreen(canvas.Get(), name);
}

engine::Task UIManager::Preloading() {
  using engine::Object;
  // Makes a loader callback that stores the loaded object in the given field.
  auto into = [](engine::Ref<engine::Object>& field) { return [&field](Object* o) { field = o; }; };
  for (auto& slot : stageBtn) slot = nullptr;

  co_await LoadScreen("Loading", loadingScreen, true);
  uiLoading = PreLoader::Get<UILoading>(loadingScreen.Get());
  co_await LoadScreen("Menu", mainMenu, false);
  // The menu was added after the loading screen, so the loading screen is moved to the end again
  // to stay on top. The screens that follow are loaded inactive.
  if (loadingScreen) loadingScreen->SetAsLastSibling();
  co_await LoadScreen("Gameplay", gameplay, false);
  co_await LoadScreen("Pause", pause, false);
  co_await LoadScreen("Settings", settings, false);
  co_await LoadScreen("Result", result, false);
  co_await LoadScreen("FinalResult", finalResult, false);
  co_await LoadScreen("StageSelect", stageSelect, false);
  co_await LoadScreen("Leave", leaveConfirm, false);
  co_await LoadScreen("Transition", transition, false);
  co_await LoadScreen("Raycast", raycast, false);

  levelOrganizer = GetObject()->GetComponent<LevelOrganizer>();
  uiMenu = PreLoader::Get<UIMenu>(mainMenu.Get());
  uiGameplay = PreLoader::Get<UIGameplay>(gameplay.Get());
  uiLeaveConf = PreLoader::Get<UILeave>(leaveConfirm.Get());
  uiResult = PreLoader::Get<UIResult>(result.Get());
  uiPause = PreLoader::Get<UIPause>(pause.Get());
  uiStageSelect = PreLoader::Get<UIStageSelect>(stageSelect.Get());
  uiSettings = PreLoader::Get<UISettings>(settings.Get());
  uiTransition = PreLoader::Get<UITransition>(transition.Get());
  uiFinalResult = PreLoader::Get<UIResult>(finalResult.Get());
  // The loop below reads levelList, so the organizer's preload has to finish first.
  if (levelOrganizer) co_await levelOrganizer->PreLoad();

  // The stage buttons, nine to a stage panel.
  if (levelOrganizer && uiStageSelect) {
    for (const Level& record : levelOrganizer->levelList) {
      // temp is the stage panel being filled and levelStage the button's index across all panels.
      // The loop ends when either the panels or the places in stageBtn run out.
      if (temp >= static_cast<int>(uiStageSelect->stageData.size()) || levelStage >= Const::TOTAL_STAGE)
        break;
      co_await PreLoader::Load(Const::UI_PATH + "StageButton", into(stageBtnObj),
                               uiStageSelect->stageData[temp].panelStage.Get());
      if (!stageBtnObj) {
        // The stage select still goes back and plays its selected stage.
        engine::Log::Error("UIManager: the screen template '" + Const::UI_PATH +
                           "StageButton' could not be loaded; the stage select shows no stages to pick");
        break;
      }
      StageButton* button = PreLoader::Get<StageButton>(stageBtnObj.Get());
      // The index starts at 0, so stage 1 sits at place 0; StageSelectLayout relies on this order.
      stageBtn[levelStage] = button;
      if (button) {
        if (button->levelText) button->levelText->text = std::to_string(record.levelText);
        button->level = record.levelText;
        if (button->unlocked) button->unlocked->interactable = record.isUnlock;
      }
      levelStage += 1;
      // After the ninth button levelStage is 9, so temp goes from 0 to 1 and the tenth button
      // lands on the second panel.
      if (levelStage % 9 == 0) temp += 1;
    }
  }

  if (AudioManager* audio = AudioManager::Instance()) co_await audio->Preload();
  if (GameManager* gm = GameManager::Instance()) co_await gm->Preload();

  if (uiSettings) uiSettings->Init();
  if (uiPause) uiPause->Init();
  if (uiLoading) uiLoading->FadeAnimation();
  // No wait separates this from the UIState call, which raises the pending count at once. The gate
  // therefore passes from being shut by the start-up to being shut by the menu change, with no
  // open moment between.
  started_ = true;
  UIState(UISTATE::MENU, 0.4f);
  co_await engine::Seconds{0.4};
  ready_ = true;
  if (GameManager* gm = GameManager::Instance(); gm && gm->ScreenOptimizer())
    gm->ScreenOptimizer()->CheckFPS();
}

bool UIManager::InputOpen() const {
  return GateOpen() && !AdsZORManager::FullScreenAdShowing();
}

bool UIManager::GateOpen() const {
  // A count, not a flag: with two changes requested, the first to be applied leaves it at 1 and
  // the gate stays shut until the second is done.
  if (!started_ || pendingStates_ > 0 || downloadWait_) return false;
  if (transition && transition->ActiveSelf()) return false;
  // A completed page closes into its result; nothing may act on it meanwhile.
  GameManager* gm = GameManager::Instance();
  LevelController* level = gm ? gm->LevelController() : nullptr;
  // Closing matters only while the page is in front. Once the result has been applied, the same
  // level must not go on blocking the result's own buttons.
  return !(currState == UISTATE::INGAME && level && level->Closing());
}

// Can be called repeatedly during a wait: each call refreshes the caption, but only the first
// opens the screen and only the first call with false after a wait closes it.
void UIManager::DownloadWait(bool waiting) {
  if (waiting && uiLoading) {
    uiLoading->Download(engine::Resources::ArrivingPercent(), engine::Resources::ArrivingOffline());
    if (!downloadWait_) {
      uiLoading->Open();
      // Over every screen and transition; only the input blocker stays above it.
      if (loadingScreen) loadingScreen->SetAsLastSibling();
      if (raycast) raycast->SetAsLastSibling();
    }
  } else if (!waiting && downloadWait_ && uiLoading) {
    uiLoading->FadeAnimation();
  }
  // Without a loading screen the wait is not recorded, so the gate is not held shut behind a
  // screen that cannot explain why.
  downloadWait_ = waiting && uiLoading;
  RefreshInputGate();
}

bool UIManager::PlayWanted() const {
  switch (currState) {
    case UISTATE::MENU:
    case UISTATE::LEAVE:
    case UISTATE::SETTINGS:
    case UISTATE::STAGESELECT:
      return false;
    default:
      return true;
  }
}

void UIManager::RefreshInputGate() {
  // A full-screen advertisement covers the screen by itself.
  Show(raycast, !GateOpen());
}

// Every request must be matched by exactly one Apply, or the count never returns to zero and input
// stays blocked. The wait runs in real time, so a change requested on the pause screen still
// arrives although scaled time stands still. Until then currState names the old screen.
void UIManager::UIState(UISTATE state, float duration) {
  pendingStates_ += 1;
  RefreshInputGate();
  // The banner goes with any request; only the in-game case of Apply brings it back.
  if (AdsZORManager* ads = Ads()) ads->HideBanner();
  Chronos::WaitOnRealtimeSecond([this, state] { Apply(state); }, duration);
}

void UIManager::Apply(UISTATE state) {
  AdsZORManager* ads = Ads();
  // The leave window, settings and album are laid over what is already there, so their cases hide
  // nothing. The menu and in-game cases clear away the other screens that could be left over them.
  switch (state) {
    case UISTATE::MENU:
      if (uiMenu) uiMenu->EnableUIMenu();
      isRetry = false;
      Show(loadingScreen, false);
      Show(stageSelect, false);
      Show(album, false);
      Show(leaveConfirm, false);
      Show(mainMenu, true);
      Show(gameplay, false);
      // A result left for the menu (its next level could not load) must not stay over it.
      Show(result, false);
      Show(finalResult, false);
      Show(pause, false);
      Show(settings, false);
      break;
    case UISTATE::LEAVE:
      Show(leaveConfirm, true);
      break;
    case UISTATE::RESULT:
      resultsShown_ += 1;
      // Asked for before the sound is considered, so that the check below can already see an
      // advertisement that came up.
      if (ads) ads->Showintersitial();
      // With music off (no result jingle) the result still says "well done" as a sound effect,
      // unless an advertisement has just come up over it.
      if (GameManager* gm = GameManager::Instance(); gm && !gm->BGM())
        if (const auto* sdk = engine::AdMediationSdk::Current(); !(sdk && sdk->Showing()))
          if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::WIN);
      if (uiResult) uiResult->EnableUIResult();
      // The time scale is set outright and not restored from a saved value, so the result runs at
      // normal speed whatever came before.
      engine::Time::TimeScale(1.0f);
      Show(gameplay, false);
      Show(result, true);
      Show(pause, false);
      break;
    case UISTATE::PAUSE:
      // Stops everything that runs on scaled time. The in-game, result and final result cases set
      // it back to 1.
      engine::Time::TimeScale(0.0f);
      Show(pause, true);
      break;
    case UISTATE::INGAME:
      if (ads) ads->ShowBanner();
      // The HUD is brought up to date before it is shown, so the previous score or panels do not
      // appear for a moment.
      if (uiGameplay) uiGameplay->EnableUIGameplay();
      engine::Time::TimeScale(1.0f);
      Show(result, false);
      Show(finalResult, false);
      Show(stageSelect, false);
      Show(mainMenu, false);
      Show(gameplay, true);
      Show(pause, false);
      break;
    case UISTATE::SETTINGS:
      Show(settings, true);
      break;
    case UISTATE::STAGESELECT:
      // Locks and the selected stage are refreshed on each visit, because the player's stage may
      // have advanced since the last one.
      StageSelectLayout();
      Show(album, false);
      Show(stageSelect, true);
      break;
    case UISTATE::ALBUM:
      Show(album, true);
      break;
    case UISTATE::FINALRESULT:
      engine::Time::TimeScale(1.0f);
      if (uiFinalResult) uiFinalResult->EnableUIFinalResult();
      if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::WIN);
      Show(finalResult, true);
      Show(pause, false);
      Show(result, false);
      break;
  }
  // The new state is in place before the count drops and the gate is refreshed, since GateOpen
  // judges by both.
  currState = state;
  pendingStates_ -= 1;
  RefreshInputGate();
}

// Runs every frame but speaks once per run of failures: a second failed save stays silent, while a
// success in between clears the flag and lets the next failure be told.
void UIManager::ReportFailedSaves() {
  if (engine::Prefs::Store().FailedSaves() == 0) {
    saveFailureTold_ = false;
    return;
  }
  if (saveFailureTold_ || !canvas) return;
  // Set before the notice is built, so that a notice that cannot be built is not attempted again
  // on every frame.
  saveFailureTold_ = true;
  if (!saveNotice_) {
    NoticeLayout layout;
    layout.name = "SaveNotice";
    layout.first = "Your progress could not be saved.";
    layout.second = "The game will try again at the next save.";
    layout.buttons = {{"dismiss", "OK"}};
    layout.banner = true;
    saveNotice_ = BuildNotice(canvas.Get(), layout);
    if (!saveNotice_) return;
    if (auto* button = saveNotice_->GetComponentInChildren<engine::Button>())
      button->onClick += [notice = saveNotice_] {
        if (notice) notice->SetActive(false);
      };
  }
  saveNotice_->SetActive(true);
  // The notice is built once and reused, and other screens may have moved to the end since, so it
  // is raised each time.
  saveNotice_->SetAsLastSibling();
}

void UIManager::OnFrame() {
  ReportFailedSaves();
  // The gate opens when a transition has hidden itself; a closing only ever happens by request.
  RefreshInputGate();
  // Does not repeat on the next frame: pausing raises the pending count, which already makes
  // PageInPlay false.
  if (inBackground_ && PageInPlay() && uiGameplay) uiGameplay->Pause();
  if (!engine::Input::GetKeyDown(engine::KEY_BACK)) return;
  // A back press while the gate is shut is dropped, not kept for later.
  if (!InputOpen()) return;
  // Most screens answer the back key through one of their own methods. The menu's answer is
  // written out here, with its own sound and haptic, and opens the leave window.
  switch (currState) {
    case UISTATE::MENU:
      if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
      Haptic(HAPTICS::LIGHT);
      UIState(UISTATE::LEAVE, 0.0f);
      break;
    case UISTATE::LEAVE:
      if (uiLeaveConf) uiLeaveConf->Cancel();
      break;
    case UISTATE::RESULT:
      if (uiResult) uiResult->NextStage();
      break;
    case UISTATE::PAUSE:
      if (uiPause) uiPause->Resume();
      break;
    case UISTATE::INGAME:
      if (uiGameplay) uiGameplay->Pause();
      break;
    case UISTATE::SETTINGS:
      if (uiSettings) uiSettings->Accept();
      break;
    case UISTATE::STAGESELECT:
      if (uiStageSelect) uiStageSelect->MainMenu();
      break;
    case UISTATE::FINALRESULT:
      if (uiFinalResult) uiFinalResult->NextStage();
      break;
    case UISTATE::ALBUM:
      if (uiAlbum) uiAlbum->Back();
      break;
  }
}

void UIManager::OnAppPause(bool paused) {
  // A page that cannot pause at this moment (a screen change or a transition is under way)
  // pauses as soon as it comes into play, while the application is still away.
  inBackground_ = paused;
  if (paused && PageInPlay() && uiGameplay) uiGameplay->Pause();
}

// Narrower than the gate: a download wait, a closing page or a full-screen advertisement does not
// change the answer.
bool UIManager::InFront(UISTATE state) const {
  return started_ && currState == state && pendingStates_ == 0 && !(transition && transition->ActiveSelf());
}

void UIManager::StartTransition(bool loadStage, bool retry, float delay) {
  // One transition at a time: a second would load the next level again over the first.
  if (transition && transition->ActiveSelf()) return;
  transitionsStarted_ += 1;
  // The transition's active state is what marks it as running, so it is switched on before the
  // gate is refreshed and before the transition starts.
  Show(transition, true);
  RefreshInputGate();
  if (uiTransition) uiTransition->StartTransition(loadStage, retry, delay);
}

void UIManager::StartTransition(int stage, float delay) {
  // The same test as in the other overload, so a stage transition and a level transition also
  // exclude each other.
  if (transition && transition->ActiveSelf()) return;
  transitionsStarted_ += 1;
  Show(transition, true);
  RefreshInputGate();
  if (uiTransition) uiTransition->StartTransition(stage, delay);
}

void UIManager::CompareImage(std::shared_ptr<engine::SpriteAsset> spr) {
  // The page as the player made it goes into the album.
  GameManager* gm = GameManager::Instance();
  LevelController* level = gm ? gm->LevelController() : nullptr;
  // The album copy needs a texture to read from; without a sprite, a texture or a level nothing is
  // kept. This has to come before the sprite is moved into the result screen below.
  if (spr && gm && level && spr->sprite.GetTexture())
    Album::Current().Keep(gm->LoadedStage(), gm->LoadedLevel(), level->UsingTargetedCompletion(),
                          level->TotalCompletion(), *spr->sprite.GetTexture(), spr->sprite.TextureRect());
  // The page goes into the second picture of the comparison, so a result screen with fewer than
  // two is left alone.
  if (uiResult && uiResult->compareImage.size() > 1 && uiResult->compareImage[1])
    uiResult->compareImage[1]->sprite = std::move(spr);
}

void UIManager::OpenAlbum(int stage) {
  // Made the first time it is wanted: a player who never opens the album never pays for it. It
  // goes under the leave window, the transition and the input blocker.
  if (!album && canvas) {
    if (auto albumTemplate = engine::Resources::Load<engine::Template>(Const::UI_PATH + "Album")) {
      album = engine::Instantiate(*albumTemplate, canvas.Get());
    } else {
      album = StandIn("Album");
    }
    if (album) {
      album->SetActive(false);
      // Taking over the leave window's place in the order puts the album just beneath it.
      if (leaveConfirm) album->SetSiblingIndex(leaveConfirm->SiblingIndex());
      uiAlbum = PreLoader::Get<UIAlbum>(album.Get());
    }
  }
  // An album object without its UIAlbum component cannot be operated or left, so the current
  // screen stays in front.
  if (!uiAlbum) return;
  // currState still names the screen the album is opened from, so it must be passed on before the
  // change is requested.
  uiAlbum->Open(stage, currState);
  UIState(UISTATE::ALBUM, 0.0f);
}

// Walks the level list and the buttons in step, reusing levelStage as the index. With the player
// at stage 3, indices 0 to 2 are unlocked; later records keep the state they had, so nothing is
// locked again.
void UIManager::StageSelectLayout() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !levelOrganizer) return;
  levelStage = 0;
  levelSelected = gm->Stage();
  for (Level& record : levelOrganizer->levelList) {
    if (levelStage >= Const::TOTAL_STAGE) break;
    StageButton* button = stageBtn[levelStage].Get();
    if (button) button->EnableStageButton();
    if (levelStage < gm->Stage()) {
      record.isUnlock = true;
      if (button) Show(button->locked, false);
    }
    if (button && button->unlocked) button->unlocked->interactable = record.isUnlock;
    levelStage += 1;
  }
  // Stages count from 1 and buttons from 0. A stage outside the range marks no button.
  if (levelSelected >= 1 && levelSelected <= Const::TOTAL_STAGE)
    if (StageButton* selected = stageBtn[levelSelected - 1].Get()) Show(selected->selectPanel, true);
}

}  // namespace game

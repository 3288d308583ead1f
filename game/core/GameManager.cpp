/*
 * Loads one page of the game at a time and keeps the player's record in step with it. Preload
 * reads the record and then asks for the first page; later requests come through LoadStage,
 * RestartLevel and _KillGame, and all of them end in the _LoadStage task. That task spans several
 * frames, so each run takes a number from loadRequests and gives way once it finds that a newer
 * run has taken one. StartLevelWhenLoaded leaves its wish in startWhenLoaded for the run that
 * finishes.
 */
#include "game/core/GameManager.hpp"

#include <string>

#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/KVX.hpp"
#include "game/drawing/CheckPixel.hpp"
#include "game/drawing/DrawLine.hpp"
#include "game/drawing/FillingSprite.hpp"
#include "game/drawing/Screenshot.hpp"
#include "game/environment/E_Environment.hpp"
#include "game/environment/ResourceManager.hpp"
#include "game/feedback/ScreenOptimizer.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/gameplay/MainCamera.hpp"
#include "game/services/AdsZORManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/services/SDKController.hpp"
#include "game/ui/UIGameplay.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

void GameManager::LevelController(game::LevelController* c) {
  levelController = c;
}
void GameManager::Cam(MainCamera* c) {
  cam = c;
}
void GameManager::Screenshot(game::Screenshot* s) {
  screenshot = s;
}

// Like the setters below, this saves the record at once, unlike Level and CurrStage in the header,
// which change it in memory only.
void GameManager::Stage(int v) {
  userdata.stage = v;
  userdata.Save();
}
void GameManager::Sound(bool v) {
  userdata.sound = v;
  userdata.Save();
}
void GameManager::BGM(bool v) {
  userdata.BGM = v;
  userdata.Save();
}
void GameManager::Vibrate(bool v) {
  userdata.vibrate = v;
  userdata.Save();
}
void GameManager::TutorialControl(bool v) {
  userdata.tutorialControl = v;
  userdata.Save();
}
void GameManager::TutorialMatching(bool v) {
  userdata.tutorialMatching = v;
  userdata.Save();
}
void GameManager::TutorialDrawing(bool v) {
  userdata.tutorialDrawing = v;
  userdata.Save();
}
void GameManager::TutorialFilling(bool v) {
  userdata.tutorialFilling = v;
  userdata.Save();
}

engine::Task GameManager::Preload() {
  co_await engine::NextPhysicsStep{};
  userdata = UserData::Load();
  // A session opens on the first page of the saved stage: a record at stage 3, level 4 starts as
  // 3-1. This must come before LoadStage() below, which takes both numbers from the record.
  userdata.level = 1;
  recordLoaded = true;
  cam = GetObject()->GetComponent<MainCamera>();
  if (cam && cam->Cam()) cam->Cam()->clearMode = engine::ClearMode::SKY_GRADIENT;
  engine::Input::MultiTouchEnabled(false);
  if (auto environmentTemplate = engine::Resources::Load<engine::Template>(ENVIRONMENT_PATH))
    environmentStage = engine::Instantiate(*environmentTemplate);
  else
    KVX::LogError(std::string("The environment template ") + ENVIRONMENT_PATH + " is missing");
  if (ResourceManager* resources = ResourceManager::Instance()) resources->LoadEnvironmentMaterial();
  co_await engine::NextPhysicsStep{};
  // This only starts the load; Preload ends without waiting for the page.
  LoadStage();
}

void GameManager::LoadStage(int stage, int level) {
  StartTask(_LoadStage(stage, level));
}

void GameManager::LoadStage() {
  LoadStage(userdata.stage, userdata.level);
}

void GameManager::RestartLevel() {
  LoadStage(userdata.stage, userdata.level);
}

// Finds the template and waits for it, takes down the old page, then builds the new one. The level
// argument is not copied into userdata.level, which is only put back to 1 on an advance, so
// RestartLevel reloads whatever the record holds.
engine::Task GameManager::_LoadStage(int stage, int level) {
  // The template is looked up before anything changes: without it the level cannot be played, so
  // the page in front, the progress and the record stay as they are.
  bool advance = level > 4 || (stage == 1 && userdata.level > 3);
  // Stage 1 ends after level 3 and the others after level 4. Stage 1 with level 4 gives
  // "Prefabs/Stage/LevelController 2-1"; stage 9 with level 5 has no stage after it and gives 9-1
  // again.
  int wanted = advance && stage < Const::TOTAL_STAGE ? stage + 1 : stage;
  std::string path = LEVEL_PATH + std::to_string(wanted) + "-" + std::to_string(advance ? 1 : level);
  // Only the latest request loads: one made while an earlier one waits for its download replaces it.
  const long ticket = ++loadRequests;
  UIManager* ui = UIManager::Instance();
  // In the browser the later stages may still be downloading: a level the player asked for waits
  // on the loading screen with the download's progress.
  while (engine::Resources::Arriving() && !engine::Resources::Exists<engine::Template>(path)) {
    if (ui) ui->DownloadWait(startWhenLoaded || ui->PlayWanted());
    co_await engine::NextFrame{};
    // Leaving without touching loadSettled keeps Loading() true until the newer request settles,
    // and startWhenLoaded stays set for that one.
    if (ticket != loadRequests) co_return;
  }
  if (ui) ui->DownloadWait(false);
  auto levelTemplate = engine::Resources::Load<engine::Template>(path);
  loadFailed = !levelTemplate;
  if (!levelTemplate) {
    KVX::LogError("The level template " + path + " is missing; the level was not loaded");
    // The pending start is dropped, or the next page to load would begin by itself. The ticket is
    // still settled, so that Loading() does not stay true after a failed load.
    startWhenLoaded = false;
    loadSettled = ticket;
    co_return;
  }

  isGameplay = false;
  isDrawing = false;
  // A filling phase left by going home must not carry over into the next level's stickers.
  isFilling = false;
  userdata.currStage = stage;
  curStage = stage;

  UIGameplay* hud = ui ? ui->uiGameplay.Get() : nullptr;
  if (hud && hud->DimmerMatchingImage) hud->DimmerMatchingImage->GetObject()->SetActive(false);
  if (drawLine) drawLine->DeleteAllLine();

  if (advance) {
    if (stage < Const::TOTAL_STAGE) {
      // Only passing the furthest stage unlocks another. With userdata.stage at 5, going past
      // stage 2 loads 3-1 and leaves the 5 alone, while going past stage 5 saves 6.
      if (stage == userdata.stage) Stage(userdata.stage + 1);
      stage += 1;
      userdata.currStage += 1;
    }
    userdata.level = 1;
    level = 1;
    if (ResourceManager* resources = ResourceManager::Instance()) resources->SetEnvironmentMaterial();
  }
  curStage = userdata.currStage;

  KVX::Log("LoadStage:  " + std::to_string(stage) + "-" + std::to_string(level));

  if (environment) {
    if (e_environment) e_environment->gameObjects.clear();
    // The animation is stopped while the old controller is still there, before its page is
    // destroyed.
    if (levelController) levelController->StopAnimate();
    engine::Destroy(environment.Get());
    co_await engine::NextPhysicsStep{};
  }

  environment = engine::Instantiate(*levelTemplate);
  loadedStage = stage;
  loadedLevel = level;
  loads += 1;
  levelController = environment->GetComponentInChildren<game::LevelController>(true);
  if (levelController) levelController->LoadStage();

  if (hud) {
    hud->UpdateUIGameplay(stage, level);
    hud->EnableUIGameplay();
  }
  co_await engine::NextPhysicsStep{};

  if (levelController && levelController->CheckPixel()) {
    if (game::FillingSprite* filling = levelController->FillingSprite()) {
      // The sprite's totals and flags are cleared before the first pixel check, which itself is
      // held back to the end of a frame.
      filling->sizeAreaFilling = 0;
      filling->checkDone = false;
      filling->canFill = false;
      filling->sizeAreaParent = 0;
    }
    co_await engine::EndOfFrame{};
    levelController->CheckPixel()->CheckingPixelFirst();
    co_await engine::EndOfFrame{};
  } else {
    co_await engine::EndOfFrame{};
  }
  // The level before is gone by now: let go of its pictures and sounds, so that a long session
  // holds about one level's worth rather than every stage's.
  engine::Resources::UnloadUnusedAssets();
  if (ticket != loadRequests) co_return;
  loadSettled = ticket;
  if (startWhenLoaded) {
    // Cleared before the start, so that one wish starts one page only.
    startWhenLoaded = false;
    if (levelController) levelController->StartLevel();
  }
}

// True from the moment a run takes its ticket until the latest one finishes or fails. Before the
// first request both counters are 0 and the answer is false.
bool GameManager::Loading() const {
  return loadSettled != loadRequests;
}

void GameManager::StartLevelWhenLoaded() {
  if (Loading())
    startWhenLoaded = true;
  else if (levelController)
    levelController->StartLevel();
}

// The events go out when play is asked for, even if the page is still loading. Stage 3, level 1 is
// sent as "3_1".
void GameManager::StartGame() {
  StartLevelWhenLoaded();
  std::string value = std::to_string(userdata.stage) + "_" + std::to_string(userdata.level);
  if (SDKController* sdk = SDKController::Instance())
    sdk->SendFirebaseAnalytics("StartGame", "Stage_Level", value);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->SendAppsFlyerAnalytics("StartGame", "Stage_Level", value);
}

void GameManager::KillGame() {
  StartTask(_KillGame());
}

// The items' beat volume drops to 0 at once, and the page stays for another second. Level 1 never
// counts as an advance, so LoadStage() then brings back the first page of userdata.stage, even if
// an earlier stage was being replayed.
engine::Task GameManager::_KillGame() {
  if (levelController)
    for (const auto& item : levelController->itemList)
      if (item) item->BeatVolume(0.0f);
  co_await engine::Seconds{1.0};
  userdata.level = 1;
  // Home: the menu's page is loaded, and a level still waiting to be played is not.
  startWhenLoaded = false;
  LoadStage();
}

void GameManager::CheckingWin() {
  if (levelController) levelController->CheckingWin();
}

}  // namespace game

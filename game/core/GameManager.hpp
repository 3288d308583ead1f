#pragma once
// Owns the player record and the flow of play: loads the record at start-up, prepares the camera
// and the environment, loads one level template at a time by stage and level, advances and
// unlocks stages, starts a level and tears it down when the player goes home. Every setting,
// progress value and tutorial flag is read and written through its properties.
#include <memory>

#include "engine/assets/Reflect.hpp"
#include "game/core/SingletonComponent.hpp"
#include "game/core/UserData.hpp"

namespace game {

class AdsZORManager;
class DrawLine;
class ScreenOptimizer;
class Screenshot;
class MainCamera;
class LevelController;
struct E_Environment;

class GameManager : public SingletonComponent<GameManager> {
 public:
  static inline const char* LEVEL_PATH = "Prefabs/Stage/LevelController ";
  static inline const char* ENVIRONMENT_PATH = "Prefabs/Environment/Environment01";

  engine::Ref<AdsZORManager> adsManager;
  engine::Ref<DrawLine> drawLine;
  engine::Ref<game::ScreenOptimizer> screenOptimizer;
  engine::Ref<game::Screenshot> screenshot;
  std::shared_ptr<E_Environment> e_environment;  // the current map record, when one is loaded
  int curStage = 1;
  engine::Ref<engine::Object> environmentStage;

  ENGINE_REFLECT(GameManager, adsManager, drawLine, screenOptimizer, screenshot)

  int Stage() const { return userdata.stage; }
  void Stage(int v);
  int Level() const { return userdata.level; }
  void Level(int v) { userdata.level = v; }
  int CurrStage() const { return userdata.currStage; }
  void CurrStage(int v) { userdata.currStage = v; }
  bool Sound() const { return userdata.sound; }
  void Sound(bool v);
  bool BGM() const { return userdata.BGM; }
  void BGM(bool v);
  bool Vibrate() const { return userdata.vibrate; }
  void Vibrate(bool v);
  bool TutorialControl() const { return userdata.tutorialControl; }
  void TutorialControl(bool v);
  bool TutorialMatching() const { return userdata.tutorialMatching; }
  void TutorialMatching(bool v);
  bool TutorialDrawing() const { return userdata.tutorialDrawing; }
  void TutorialDrawing(bool v);
  bool TutorialFilling() const { return userdata.tutorialFilling; }
  void TutorialFilling(bool v);
  game::LevelController* LevelController() const { return levelController.Get(); }
  void LevelController(game::LevelController* c);
  MainCamera* Cam() const { return cam.Get(); }
  void Cam(MainCamera* c);
  game::ScreenOptimizer* ScreenOptimizer() const { return screenOptimizer.Get(); }
  game::Screenshot* Screenshot() const { return screenshot.Get(); }
  void Screenshot(game::Screenshot* s);
  bool IsGameplay() const { return isGameplay; }
  void IsGameplay(bool v) { isGameplay = v; }
  bool IsDrawing() const { return isDrawing; }
  void IsDrawing(bool v) { isDrawing = v; }
  bool IsFilling() const { return isFilling; }
  void IsFilling(bool v) { isFilling = v; }

  const UserData& Record() const { return userdata; }
  // The player record has been read (the settings before that are only defaults).
  bool RecordLoaded() const { return recordLoaded; }
  engine::Object* Environment() const { return environment.Get(); }
  // The last level load found no template and changed nothing.
  bool LoadFailed() const { return loadFailed; }
  // The stage and level of the page now loaded, and how many pages have been loaded so far.
  int LoadedStage() const { return loadedStage; }
  int LoadedLevel() const { return loadedLevel; }
  long Loads() const { return loads; }

  engine::Task Preload();
  void LoadStage(int stage, int level);
  void LoadStage();
  engine::Task _LoadStage(int stage, int level);
  void RestartLevel();
  void StartGame();
  // Starts the loaded level, or the one being loaded as soon as it is there.
  void StartLevelWhenLoaded();
  // A level load is under way (waiting for its download, or making the page).
  bool Loading() const;
  void KillGame();
  engine::Task _KillGame();
  void CheckingWin();

 private:
  UserData userdata;
  engine::Ref<MainCamera> cam;
  engine::Ref<game::LevelController> levelController;
  engine::Ref<engine::Object> environment;
  bool isGameplay = false;
  bool isDrawing = false;
  bool isFilling = false;
  bool recordLoaded = false;
  bool loadFailed = false;
  int loadedStage = 0;
  int loadedLevel = 0;
  long loads = 0;
  // Level loads asked for and the last one that finished: only the latest request loads.
  long loadRequests = 0;
  long loadSettled = 0;
  bool startWhenLoaded = false;
};

}  // namespace game

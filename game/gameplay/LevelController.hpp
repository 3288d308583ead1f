#pragma once
// Runs one level from its opening to the result: parks the stickers in the pencil case, plays the
// opening, shows the tutorials, scores every release, picks the phase that follows once every
// sticker is placed (drawing, filling or the closing) and closes into the result state. It also
// mutes, stops or fades the stickers' beat tracks.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "engine/render/SpriteAsset.hpp"
#include "game/gameplay/MatchScore.hpp"

namespace game {

class GrooveLayer;

class Item;
class BaseDiary;
class PencilCase;
class FillingSprite;
class CheckPixel;

class LevelController : public engine::Behaviour {
 public:
  std::vector<engine::Ref<Item>> itemList;
  engine::Ref<BaseDiary> baseObject;
  engine::Ref<PencilCase> pencilCase;
  engine::Ref<engine::Object> particleSystem;
  float fovFarSize = 40.0f;
  float fovNearSize = 17.0f;
  bool usingTargetedCompletion = false;
  std::shared_ptr<engine::SpriteAsset> targetCompletionSprite;
  std::vector<glm::vec2> targetedStickerPos;
  bool usingDrawing = false;
  bool usingFilling = false;
  int colorFilling = 0;
  engine::Ref<game::FillingSprite> fillingSprite;
  engine::Ref<game::CheckPixel> checkPixel;
  engine::Ref<engine::Object> dimmerTutorial;

  ENGINE_REFLECT(LevelController, itemList, baseObject, pencilCase, particleSystem, fovFarSize, fovNearSize,
                 usingTargetedCompletion, targetCompletionSprite, targetedStickerPos, usingDrawing,
                 usingFilling, colorFilling, fillingSprite, checkPixel, dimmerTutorial)

  int totalSticker = 0;
  std::vector<glm::vec3> stickerPos;
  std::vector<float> diff;
  float totalCompletion = 0.0f;

  float TotalCompletion() const { return totalCompletion; }
  bool UsingTargetedCompletion() const { return usingTargetedCompletion; }
  std::shared_ptr<engine::SpriteAsset> TargetCompletionSprite() const { return targetCompletionSprite; }
  // The target picture as the result screen shows it: cut to the page as the player's snapshot is.
  std::shared_ptr<engine::SpriteAsset> ResultTargetSprite() const {
    return resultTarget_ ? resultTarget_ : targetCompletionSprite;
  }
  float FovFarSize() const { return fovFarSize; }
  float FovNearSize() const { return fovNearSize; }
  game::FillingSprite* FillingSprite() const { return fillingSprite.Get(); }
  void FillingSprite(game::FillingSprite* f);
  game::CheckPixel* CheckPixel() const { return checkPixel.Get(); }
  void CheckPixel(game::CheckPixel* c);

  void OnFirstFrame() override;
  void OnFrame() override;
  void LoadStage();
  void StartLevel();
  void Animate(bool endGame);
  void StopAnimate();
  void CheckStickerPosition();
  float SetDistance(glm::vec2 p_item, glm::vec2 p_targetedStickerPos) const;
  void CheckingWin();
  void ProceedToAnimate();
  void CheckCompletionFilling();
  void CheckTutorial();
  void CheckTutorialFilling();
  void TutorialControlComplete();
  void TutorialMatchingComplete();
  void TutorialFillingComplete();
  void SetDimmerTutorial(bool value);
  void SetParticleConfetti(bool isActive);
  void SetMuteBGM(bool isActive);
  void TurnOffItemSound();
  void SoundMutedForAds();
  void SoundMutedForInterstitial(bool value);

  // Whether the opening has made dragging possible (for the harness).
  bool OpeningRunning() const { return temp.Running(); }
  // The quiet base layer under an empty page, or null before the first frame.
  GrooveLayer* Groove() const { return groove.Get(); }
  // The page is complete and closing into its result.
  bool Closing() const { return closing; }

 private:
  // The page as the score sees it now, without a filling measurement.
  MatchScore::Page ScoredPage() const;
  engine::Task Opening();
  // Brings the page straight to where the opening leaves it.
  void SkipOpening();
  void OpeningDone();
  engine::Task ShowResult();
  engine::TaskHandle temp;
  engine::Ref<GrooveLayer> groove;
  bool closing = false;
  std::shared_ptr<engine::SpriteAsset> resultTarget_;  // this page's target picture, cut as its snapshot
};

}  // namespace game

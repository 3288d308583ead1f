/*
 * Fills in and drives a result page from the finished level's completion. EnableUIResult puts the
 * shared widgets into one of three layouts: no target to compare with, a pass above 50, or a fail
 * that may offer a retry. WatchAds and NextStage set and clear UIManager::isRetry, which the next
 * EnableUIResult reads. EnableUIFinalResult fills the end-of-stage text and pictures and then
 * raises the unlocked stage.
 */
#include "game/ui/UIResult.hpp"

#include <cmath>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/GameManager.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/services/AdsZORManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/services/SDKController.hpp"
#include "game/ui/Album.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

namespace {

void Show(engine::Object* object, bool shown) {
  if (object) object->SetActive(shown);
}
template <class T>
engine::Object* ObjectOf(const engine::Ref<T>& ref) {
  return ref ? ref->GetObject() : nullptr;
}

std::string Percent(float value) {
  float rounded = std::round(value);
  std::string text = std::to_string(static_cast<long>(rounded));
  // The cast to long drops the sign of a negative zero, so it is put back: -0.4 rounds to -0 and
  // reads "-0", while 0.4 reads "0".
  if (rounded == 0.0f && std::signbit(value)) text = "-0";
  return text;
}

}  // namespace

const char* UIResult::GradeText(float completion, int draw) {
  static const char* LOW[3] = {"You Could do Better!", "Almost There!", "Maybe Next TIme"};
  static const char* MIDDLE[3] = {"Nice Work!", "Good Job!", "What a Talent!"};
  static const char* HIGH[3] = {"Wow That's Amazing!!", "You Are a Master!!", "Magnificent!!"};
  int r = draw < 0 ? 0 : draw > 2 ? 2 : draw;
  if (completion <= 50.0f) return LOW[r];
  if (completion <= 80.0f) return MIDDLE[r];
  return HIGH[r];
}

std::string UIResult::FinalText(int currStage, int stage) {
  // Replaying stage 2 with stage 5 reached unlocks nothing, so it only reads as completed;
  // finishing stage 5 itself names stage 6, if TOTAL_STAGE is higher than 5.
  if (currStage < stage) return "You Have Completed This Stage";
  // After the last stage there is no stage to unlock: the last one counts as completed.
  if (currStage >= Const::TOTAL_STAGE) return "You Have Completed This Stage";
  return "You Have Unlocked Stage " + std::to_string(currStage + 1);
}

void UIResult::OnFirstFrame() {
  anim = GetObject()->GetComponent<engine::Animator>();
  if (!nextStage.empty() && nextStage[0]) nextStage[0]->onClick += ([this] { NextStage(); });
  if (nextStage.size() > 1 && nextStage[1]) nextStage[1]->onClick += ([this] { NextStage(); });
  if (watchAds) watchAds->onClick += ([this] { WatchAds(); });
  if (share) share->onClick += ([this] { Share(); });
}

void UIResult::EnableUIResult() {
  GameManager* gm = GameManager::Instance();
  LevelController* level = gm ? gm->LevelController() : nullptr;
  if (dimmer && !dimmerColor.empty()) dimmer->color = dimmerColor[0];
  auto next = [this](std::size_t i) { return i < nextStage.size() ? ObjectOf(nextStage[i]) : nullptr; };
  ShowHeader(true);
  if (gm && gm->Level() <= 4) {
    Show(failPanel.Get(), false);
    Show(next(0), true);
    Show(ObjectOf(completePanel), false);
  }
  // With no target there is nothing to score: the target's frame is hidden, the player's page
  // stands alone, and the return comes before the grade, the percentage and the second dimmer
  // colour are set.
  if (!level || !level->UsingTargetedCompletion()) {
    if (!compareImage.empty() && compareImage[0]) Show(compareImage[0]->GetObject()->Parent(), false);
    if (compareImage.size() > 1 && compareImage[1]) {
      Show(compareImage[1]->GetObject()->Parent(), true);
      PlaceKeepsake(true);
    }
    return;
  }
  PlaceKeepsake(false);
  float c = level->TotalCompletion();
  if (completeText) {
    int r = engine::Runtime::Current().GetRandom().IntRange(0, 3);
    completeText->text = GradeText(c, r);
  }
  if (dimmer && dimmerColor.size() > 1) dimmer->color = dimmerColor[1];
  if (percentageText) percentageText->text = Percent(c) + "% MATCH";
  for (std::size_t i = 0; i < 2 && i < compareImage.size(); ++i)
    if (compareImage[i]) Show(compareImage[i]->GetObject()->Parent(), true);
  if (!compareImage.empty() && compareImage[0]) compareImage[0]->sprite = level->ResultTargetSprite();
  Show(ObjectOf(completePanel), true);
  // The unrounded value decides, so 50.4 passes although its label says "50% MATCH".
  if (c > 50.0f) {
    if (completePanel) completePanel->Enabled(true);
    return;
  }
  if (completePanel) completePanel->Enabled(false);
  ShowHeader(false);
  Show(failPanel.Get(), true);
  Show(next(0), false);
  Show(next(1), true);
  Show(ObjectOf(watchAds), true);
  // gm needs no check of its own: level came from it and is not null by now.
  AdsZORManager* ads = gm->adsManager.Get();
  if (!ads || !ads->CheckRewardedVideo()) {
    Show(next(0), true);
    Show(next(1), false);
    Show(ObjectOf(watchAds), false);
  }
  UIManager* ui = UIManager::Instance();
  // isRetry is still set from WatchAds when this result comes from a retry, so a second retry is
  // not offered in a row.
  if (ui && ui->isRetry) {
    Show(next(0), true);
    Show(next(1), false);
    Show(ObjectOf(watchAds), false);
  }
}

void UIResult::PlaceKeepsake(bool alone) {
  if (compareImage.size() < 2 || !compareImage[1]) return;
  engine::Object* frame = compareImage[1]->GetObject()->Parent();
  auto* rect = frame ? frame->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  // The authored position is read once, before the first move. Reading it again after a page was
  // shown alone would take the centred x of 0 for the authored one and lose the place beside the
  // target.
  if (!keepsakeAuthored_) {
    keepsakePosition_ = rect->anchoredPosition;
    keepsakeAuthored_ = true;
  }
  constexpr float ALONE_SCALE = 1.12f;
  rect->anchoredPosition = alone ? glm::vec2(0.0f, keepsakePosition_.y) : keepsakePosition_;
  // The screen's opening animates the frame's own scale, so the size goes on top of it.
  rect->visualScale = alone ? ALONE_SCALE : 1.0f;
}

void UIResult::ShowHeader(bool passed) {
  Show(successHeader.Get(), passed);
  Show(failHeader.Get(), !passed);
}

void UIResult::EnableUIFinalResult() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // The text must be made before the unlock at the end. Finishing stage 3 with 3 reached reads
  // "You Have Unlocked Stage 4"; with the stage already raised to 4, 3 < 4 would give the
  // completed text instead.
  if (completeText) completeText->text = FinalText(gm->CurrStage(), gm->Stage());
  const Album& album = Album::Current();
  for (std::size_t i = 0; i < stagePages.size(); ++i) {
    if (!stagePages[i]) continue;
    // Album levels count from 1, so slot 0 shows level 1; a page that is not found leaves a null
    // sprite, and its frame is hidden.
    const AlbumPage* page = album.Find(gm->CurrStage(), static_cast<int>(i) + 1);
    stagePages[i]->sprite = page ? album.Picture(*page, 240) : nullptr;
    Show(stagePages[i]->GetObject()->Parent(), stagePages[i]->sprite != nullptr);
  }
  // The screen says the next stage is unlocked, so it is from now on: the bonus page that follows
  // is a gift, and going home from it must not take the unlock back.
  if (gm->CurrStage() >= gm->Stage() && gm->CurrStage() < Const::TOTAL_STAGE) gm->Stage(gm->CurrStage() + 1);
}

void UIResult::NextStage() {
  if (!UIManager::ActionAllowed()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
  Haptic(HAPTICS::LIGHT);
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  ui->isRetry = false;
  GameManager* gm = GameManager::Instance();
  int level = gm ? gm->Level() : 1;
  // Levels 1, 2 and 4 load straight on, while level 3 goes to the end-of-stage screen. An instance
  // with fewer than two next buttons loads on at level 3 too.
  if (level < 3 || level == 4 || nextStage.size() < 2)
    ui->StartTransition(true, false, 0.0f);
  else
    ui->UIState(UISTATE::FINALRESULT, 0.0f);
}

void UIResult::WatchAds() {
  if (!UIManager::ActionAllowed()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
  Haptic(HAPTICS::LIGHT);
  UIManager* ui = UIManager::Instance();
  if (ui) ui->isRetry = true;
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->adsManager) return;
  // The callbacks may run after this call has returned, so they hold a Ref that is tested before
  // use rather than a bare this.
  engine::Ref<UIResult> self(this);
  gm->adsManager->ShowRewardedVideo(
      [self] {
        // A reward counts only for the result it was watched for, while that result is in front.
        UIManager* manager = UIManager::Instance();
        GameManager* game = GameManager::Instance();
        if (!self || !self->GetObject()->ActiveInHierarchy() || !manager ||
            !manager->InFront(UISTATE::RESULT) || !game)
          return;
        std::string stage = std::to_string(game->Stage());
        std::string level = std::to_string(game->Level());
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
          analytics->SendAppsFlyerAnalytics("ClickRetryAds", "Stage", stage, "Level", level);
        if (SDKController* sdk = SDKController::Instance())
          sdk->SendFirebaseAnalytics("ClickRetryAds", "Stage_Level", stage + "_" + level);
        // The second true marks a retry, which in UITransition's parameter order keeps the level
        // number from going up.
        manager->StartTransition(true, true, 0.0f);
      },
      [self] {
        if (self) self->NextStage();
      });
}

void UIResult::Share() {
  GameManager* gm = GameManager::Instance();
  if (!UIManager::ActionAllowed() || !gm) return;
  const Album& album = Album::Current();
  const AlbumPage* page = album.Find(gm->LoadedStage(), gm->LoadedLevel());
  if (!page) return;
  const std::vector<std::uint8_t> png = album.PictureTexture(*page).EncodePng();
  // Checked before the sound and haptic, so a page that yields no picture gives no feedback for a
  // share that does not happen.
  if (png.empty()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
  Haptic(HAPTICS::LIGHT);
  if (!social_) social_.emplace();
  social_->SharePicture(png);
}

void UIResult::Home() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::DECLINE);
  Haptic(HAPTICS::LIGHT);
  if (GameManager* gm = GameManager::Instance()) gm->KillGame();
}

}  // namespace game

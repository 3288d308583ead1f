/*
 * Takes a level through its phases, with the game manager holding the phase flags. StartLevel
 * starts the Opening task; its end, or SkipOpening, reaches OpeningDone, which makes the stickers
 * playable. Once all are placed, CheckingWin leads to drawing, to filling or straight to
 * ProceedToAnimate, which closes the page and starts ShowResult. OnFirstFrame must run before the
 * opening moves any sticker, because it fills the stickerPos entries that the opening reads. The
 * managers and the HUD are looked up at each use, and a step whose object is absent is skipped.
 */
#include "game/gameplay/LevelController.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/anim/Tween.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/EventRouter.hpp"
#include "game/core/GameManager.hpp"
#include "game/drawing/CheckPixel.hpp"
#include "game/drawing/FillingSprite.hpp"
#include "game/drawing/Screenshot.hpp"
#include "game/gameplay/BaseDiary.hpp"
#include "game/gameplay/GrooveLayer.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/MainCamera.hpp"
#include "game/gameplay/MatchScore.hpp"
#include "game/gameplay/PencilCase.hpp"
#include "game/gameplay/PlayerControl.hpp"
#include "game/ui/UIGameplay.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

namespace {

GameManager* GM() {
  return GameManager::Instance();
}

UIGameplay* HUD() {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->uiGameplay.Get() : nullptr;
}

engine::Camera* RigCamera() {
  GameManager* gm = GM();
  return gm && gm->Cam() ? gm->Cam()->Cam() : nullptr;
}

// A sticker the drag tutorial holds back shows greyed, so the one to drag stands out.
void LockForTutorial(PlayerControl& control, bool locked) {
  control.IsTutorial(locked);
  if (control.sprite) control.sprite->color = control.RestingColor();
}

// Where the page lies in the end-of-level snapshot (which also shows the desk and the pencil
// case), as shares of the snapshot's size; nothing when the page cannot be found.
std::optional<engine::Rect> PageShare(const Screenshot& screenshot, BaseDiary* diary) {
  engine::Object* page = diary ? diary->GetObject()->Find("Page") : nullptr;
  auto* renderer = page ? page->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!renderer || !renderer->sprite || screenshot.width <= 0 || screenshot.height <= 0) return std::nullopt;
  const engine::Sprite& sprite = renderer->sprite->sprite;
  // The pivot is a share of the size, so a 4 by 6 sprite with its pivot at 0.5, 0.5 spans -2, -3
  // to 2, 3 in local space.
  const glm::vec2 lo = -sprite.Pivot() * sprite.Size(), hi = (1.0f - sprite.Pivot()) * sprite.Size();
  glm::vec2 min(1e9f), max(-1e9f);
  // All four corners are projected, because on a turned or tilted page two opposite corners need
  // not hold the extremes.
  for (glm::vec2 corner : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}) {
    glm::vec2 at = screenshot.SnapshotPoint(renderer->GetTransform().TransformPoint(glm::vec3(corner, 0.0f)));
    min = glm::min(min, at);
    max = glm::max(max, at);
  }
  const glm::vec2 size(static_cast<float>(screenshot.width), static_cast<float>(screenshot.height));
  // Rounds outwards to whole pixels, then turns them into shares: edges at 100.4 and 899.2 in a
  // snapshot 1000 wide become 100 and 900, a start of 0.1 and a width of 0.8. A page wholly
  // outside the snapshot is clamped to zero width or height, which PageOnly answers with the whole
  // picture.
  min = glm::clamp(glm::floor(min), glm::vec2(0.0f), size) / size;
  max = glm::clamp(glm::ceil(max), glm::vec2(0.0f), size) / size;
  return engine::Rect{min.x, min.y, max.x - min.x, max.y - min.y};
}

// The page alone, cut out of a picture framed as the snapshot is (the snapshot itself, or the
// level's target picture), so both result pictures show the same crop; the whole picture when the
// page cannot be found.
std::shared_ptr<engine::SpriteAsset> PageOnly(const std::shared_ptr<engine::SpriteAsset>& picture,
                                              const std::optional<engine::Rect>& share) {
  if (!picture || !share || !picture->sprite.GetTexture()) return picture;
  const engine::Rect whole = picture->sprite.TextureRect();
  // The shares are applied inside the picture's own texture rectangle, whose offset must be added
  // because a sprite may cover only part of its texture. A share of 0.1 across 2048 pixels is
  // 204.8, rounded to 205.
  const engine::Rect cut{whole.x + std::round(share->x * whole.width),
                         whole.y + std::round(share->y * whole.height),
                         std::round(share->width * whole.width), std::round(share->height * whole.height)};
  if (cut.width < 8.0f || cut.height < 8.0f) return picture;
  // The crop goes into a new asset, so the picture passed in, which may be the level's own target,
  // keeps its full rectangle.
  auto cropped = std::make_shared<engine::SpriteAsset>();
  cropped->sprite = engine::Sprite(picture->sprite.SharedTexture(), cut, {0.5f, 0.5f});
  return cropped;
}

// Prefers the control the item holds and otherwise looks on its parent object. Null means an empty
// slot or an item with neither, so callers have to test the result.
PlayerControl* ControlOf(const engine::Ref<Item>& item) {
  if (!item) return nullptr;
  if (PlayerControl* control = item->PlayerControl()) return control;
  engine::Object* parent = item->GetObject()->Parent();
  return parent ? parent->GetComponent<PlayerControl>() : nullptr;
}

}  // namespace

void LevelController::FillingSprite(game::FillingSprite* f) {
  fillingSprite = f;
}
void LevelController::CheckPixel(game::CheckPixel* c) {
  checkPixel = c;
}

void LevelController::OnFirstFrame() {
  totalSticker = MatchScore::Shares(static_cast<int>(itemList.size()), usingFilling);
  // Both lists keep one entry for each slot of itemList, empty slots included, so the same index
  // means the same sticker in all of them.
  stickerPos.assign(itemList.size(), glm::vec3(0.0f));
  diff.assign(itemList.size(), 0.0f);

  glm::vec3 park = pencilCase ? pencilCase->GetObject()->transform.Position() : glm::vec3(0.0f);
  for (std::size_t i = 0; i < itemList.size(); ++i) {
    if (!itemList[i]) continue;
    engine::Object* object = itemList[i]->GetObject();
    // The authored position has to be saved before the sticker is parked; it is where Opening and
    // SkipOpening bring the sticker back to.
    stickerPos[i] = object->transform.Position();
    object->transform.Position(glm::vec3(park.x, park.y, -0.3f));
  }
  if (GameManager* gm = GM(); gm && gm->Cam()) gm->Cam()->Reposition();
  // Started on the same frame as the beat tracks, so it runs in step with them.
  if (GameManager* gm = GM()) {
    groove = GetObject()->AddComponent<GrooveLayer>();
    groove->Begin(this,
                  engine::Resources::Load<engine::AudioClip>("Audio/Beats/" +
                                                             std::to_string(gm->CurrStage()) + "/base"),
                  !gm->BGM());
  }
  if (UIGameplay* hud = HUD()) {
    if (usingTargetedCompletion) {
      if (hud->matchingButton) hud->matchingButton->GetObject()->SetActive(true);
      if (hud->matchingImage) hud->matchingImage->sprite = targetCompletionSprite;
    } else if (hud->matchingButton) {
      hud->matchingButton->GetObject()->SetActive(false);
    }
  }
}

void LevelController::LoadStage() {
  GameManager* gm = GM();
  if (!gm || !gm->Cam()) return;
  if (engine::Camera* camera = RigCamera()) camera->fieldOfView = fovFarSize;
  if (gm->Cam()->Anim()) gm->Cam()->Anim()->Enabled(false);
}

void LevelController::StartLevel() {
  if (GameManager* gm = GM(); gm && gm->Cam()) gm->Cam()->DoMoveCam();
  if (groove) groove->Open();
  Animate(false);
}

void LevelController::OnFrame() {
  // A returning player (past the drag tutorial) may hurry the opening: a press on the page, not on
  // a control, brings it to where the opening would leave it.
  GameManager* gm = GM();
  UIManager* ui = UIManager::Instance();
  if (!temp.Running() || !gm || gm->TutorialControl() || !ui || !ui->PageInPlay()) return;
  if (engine::Input::GetPointerDown() && !engine::EventRouter::TakesPress(engine::Input::PointerPosition()))
    SkipOpening();
}

void LevelController::SkipOpening() {
  if (!temp.Running()) return;
  // The task is stopped before anything is placed, or it would go on to start new tweens on the
  // stickers.
  StopTask(temp);
  if (GameManager* gm = GM(); gm && gm->Cam() && gm->Cam()->Cam()) {
    MainCamera* rig = gm->Cam();
    engine::Object* camera = rig->Cam()->GetObject();
    // The camera's object and its Camera component are separate tween targets, and both are
    // cleared. A tween still running would overwrite the final position or field of view set
    // below.
    engine::Tween::Kill(camera);
    engine::Tween::Kill(rig->Cam());
    camera->transform.Position(rig->afterPos);
    camera->transform.EulerAngles(rig->afterRot);
    rig->Cam()->fieldOfView = fovNearSize;
  }
  // The diary's and the pencil case's openings to their last pose.
  constexpr float PAST_THE_END = 60.0f;
  if (baseObject && baseObject->anim) baseObject->anim->Advance(PAST_THE_END);
  if (pencilCase && pencilCase->anim) {
    // In the first two seconds Opening has not yet played this state, so it is started here;
    // otherwise Advance would run whatever state the case was in.
    if (pencilCase->anim->CurrentState() != "Open") pencilCase->anim->Play("Open");
    pencilCase->anim->Advance(PAST_THE_END);
  }
  for (std::size_t i = 0; i < itemList.size() && i < stickerPos.size(); ++i)
    if (itemList[i]) {
      engine::Tween::Kill(itemList[i]->GetObject());
      itemList[i]->GetObject()->transform.Position(stickerPos[i]);
    }
  // The stopped task can no longer reach its own call, so the skip makes it here.
  OpeningDone();
}

void LevelController::OpeningDone() {
  if (usingTargetedCompletion)
    if (UIGameplay* hud = HUD()) hud->ActiveSprite();
  if (GameManager* gm = GM()) gm->IsGameplay(true);
  CheckTutorial();
}

// The zoom and the pencil case start at 2 s and sticker i leaves at about 2.5 + 0.2 * i seconds.
// An empty slot still takes its 0.2 s. The last 0.2 s step and the closing 0.3 s wait add up to
// the 0.5 s move, so the last sticker has landed before dragging is allowed. Five stickers take
// about 3.8 s.
engine::Task LevelController::Opening() {
  co_await engine::Seconds{2.0};
  if (engine::Camera* camera = RigCamera()) engine::Tween::FieldOfView(camera, fovNearSize, 1.0f);
  if (pencilCase && pencilCase->anim) pencilCase->anim->Play("Open");
  co_await engine::Seconds{0.5};
  for (std::size_t i = 0; i < itemList.size(); ++i) {
    if (itemList[i]) engine::Tween::Move(itemList[i]->GetObject(), stickerPos[i], 0.5f);
    co_await engine::Seconds{0.2};
  }
  co_await engine::Seconds{0.3};
  OpeningDone();
}

void LevelController::Animate(bool endGame) {
  if (!endGame) {
    if (baseObject) baseObject->PlayAnim("OPEN");
    // The handle is kept so that SkipOpening and StopAnimate can cancel the opening, and so that
    // OnFrame can tell whether it is still running.
    temp = StartTask(Opening());
    return;
  }
  if (baseObject) baseObject->PlayAnim("CLOSE");
  if (GameManager* gm = GM(); gm && gm->Cam()) gm->Cam()->TweenOrtoSizeCam(fovFarSize);
}

void LevelController::StopAnimate() {
  // Unlike SkipOpening, this does not call OpeningDone, so a stopped opening does not turn
  // gameplay on.
  if (temp.Running()) StopTask(temp);
  if (GameManager* gm = GM(); gm && gm->Cam()) gm->Cam()->TweenKill();
}

float LevelController::SetDistance(glm::vec2 p_item, glm::vec2 p_targetedStickerPos) const {
  return MatchScore::Closeness(glm::distance(p_item, p_targetedStickerPos));
}

MatchScore::Page LevelController::ScoredPage() const {
  MatchScore::Page page;
  page.targeted = usingTargetedCompletion;
  page.usingFilling = usingFilling;
  // One entry per slot, even without a control, since the number of entries sets the shares. A
  // slot beyond the end of targetedStickerPos gets no target and earns no points.
  page.stickers.resize(itemList.size());
  for (std::size_t i = 0; i < itemList.size(); ++i) {
    MatchScore::Sticker& sticker = page.stickers[i];
    PlayerControl* control = ControlOf(itemList[i]);
    sticker.placed = control && control->IsComplete();
    if (control) sticker.position = glm::vec2(control->GetObject()->transform.Position());
    if (i < targetedStickerPos.size()) sticker.target = targetedStickerPos[i];
  }
  return page;
}

void LevelController::CheckStickerPosition() {
  if (!usingTargetedCompletion) return;
  // The total is rebuilt from the whole page at each call, so repeated releases never count a
  // sticker twice. With four shares the weight is 25 * 0.25 = 6.25; a sticker half a unit beyond
  // the full distance has closeness 3.5 and earns 21.875.
  MatchScore::Result score = MatchScore::Of(ScoredPage());
  // A sticker not placed keeps its old entry; only the placed ones count.
  for (std::size_t i = 0; i < score.stickers.size() && i < diff.size(); ++i)
    if (score.stickers[i]) diff[i] = *score.stickers[i];
  totalCompletion = score.total;
}

void LevelController::CheckingWin() {
  for (const auto& item : itemList) {
    PlayerControl* control = ControlOf(item);
    // One unplaced sticker, or a slot without a control, keeps the page open.
    if (!control || !control->IsComplete()) return;
  }
  GameManager* gm = GM();
  if (!gm) return;
  gm->IsGameplay(false);
  // Drawing is tested first and only applies on levels 3 and 4. On other levels a page marked for
  // drawing goes on to the filling test.
  if (usingDrawing && (gm->Level() == 3 || gm->Level() == 4)) {
    gm->IsDrawing(true);
    if (UIGameplay* hud = HUD()) hud->DrawingPhase();
  } else if (!usingFilling) {
    ProceedToAnimate();
  } else {
    gm->IsFilling(true);
    CheckTutorialFilling();
    if (UIGameplay* hud = HUD()) hud->FillingPhase();
  }
}

void LevelController::CheckCompletionFilling() {
  // ProceedToAnimate has the same guard, but returning here also keeps a closing page from being
  // scored again.
  if (closing) return;
  GameManager* gm = GM();
  if (gm && gm->TutorialFilling() && gm->CurrStage() == 2 && gm->Level() == 2) TutorialFillingComplete();
  if (usingFilling && fillingSprite) {
    UIGameplay* hud = HUD();
    MatchScore::Page page = ScoredPage();
    // ScoredPage leaves the filling out, so it is added here. With five shares, an area that went
    // from 2000 white to 500 is 0.75 covered and brings 15 points, less the colour bonus, which is
    // given back when the chosen colour matches. Without a HUD the colour counts as wrong.
    page.filling = MatchScore::Filling{fillingSprite->sizeAreaParent, fillingSprite->sizeAreaFilling,
                                       hud && colorFilling == hud->color};
    // The stickers score as at the last release: none of them moves once the filling has begun.
    totalCompletion = MatchScore::Of(page).total;
    if (hud) hud->CompletionPercent();
  }
  ProceedToAnimate();
}

engine::Task LevelController::ShowResult() {
  co_await engine::Seconds{2.5};
  if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::RESULT, 0.0f);
  // Brings back the pause button that ProceedToAnimate hid for the length of the closing.
  if (UIGameplay* hud = HUD(); hud && hud->pause) hud->pause->GetObject()->SetActive(true);
}

void LevelController::ProceedToAnimate() {
  // A page closes once: its result is applied once and counts once towards the advertisements.
  if (closing) return;
  // Set before the input gate is refreshed, so that Closing() already answers true during the
  // refresh.
  closing = true;
  if (UIManager* ui = UIManager::Instance()) ui->RefreshInputGate();
  GameManager* gm = GM();
  if (gm) {
    gm->IsDrawing(false);
    gm->IsFilling(false);
    // The filling pen is a cursor, not part of the page.
    if (fillingSprite && fillingSprite->penPos) fillingSprite->penPos->SetActive(false);
    if (gm->Screenshot())
      if (engine::Image* snapshot = gm->Screenshot()->Img()) {
        // PageShare reads the page's live transform, so it has to run before Animate(true) sets
        // the diary closing. The same share cuts both pictures, which keeps them comparable side
        // by side.
        std::optional<engine::Rect> share = PageShare(*gm->Screenshot(), baseObject.Get());
        resultTarget_ = PageOnly(targetCompletionSprite, share);
        if (UIManager* ui = UIManager::Instance()) ui->CompareImage(PageOnly(snapshot->sprite, share));
      }
  }
  Animate(true);
  // Confetti belongs to a good page: a scored page of 50 % or less closes without it.
  SetParticleConfetti(!usingTargetedCompletion || totalCompletion > 50.0f);
  if (UIGameplay* hud = HUD(); hud && hud->pause) hud->pause->GetObject()->SetActive(false);
  StartTask(ShowResult());
}

void LevelController::CheckTutorial() {
  GameManager* gm = GM();
  if (!gm) return;
  UIGameplay* hud = HUD();
  if (gm->CurrStage() == 1 && gm->Level() == 1 && gm->TutorialControl()) {
    if (hud && hud->tutorialControl) hud->tutorialControl->SetActive(true);
    SetDimmerTutorial(true);
    // Everything is locked first and then entry 0 is freed, so the sticker the tutorial asks for
    // has to be first in itemList.
    for (const auto& item : itemList)
      if (PlayerControl* control = ControlOf(item)) LockForTutorial(*control, true);
    if (!itemList.empty())
      if (PlayerControl* first = ControlOf(itemList[0])) LockForTutorial(*first, false);
  } else if (gm->CurrStage() == 2 && gm->Level() == 1 && gm->TutorialMatching()) {
    if (hud && hud->tutorialMatching) hud->tutorialMatching->SetActive(true);
  }
}

void LevelController::TutorialControlComplete() {
  UIGameplay* hud = HUD();
  if (hud && hud->tutorialControl) hud->tutorialControl->SetActive(false);
  // Clearing this flag is also what lets OnFrame accept a press that hurries a later opening.
  if (GameManager* gm = GM()) gm->TutorialControl(false);
  SetDimmerTutorial(false);
  for (const auto& item : itemList)
    if (PlayerControl* control = ControlOf(item)) LockForTutorial(*control, false);
}

void LevelController::TutorialMatchingComplete() {
  GameManager* gm = GM();
  // Outside stage 2, level 1 this returns before touching the flag, so a call from another level
  // does not use up the tutorial.
  if (!gm || gm->CurrStage() != 2 || gm->Level() != 1) return;
  if (UIGameplay* hud = HUD(); hud && hud->tutorialMatching) hud->tutorialMatching->SetActive(false);
  gm->TutorialMatching(false);
}

void LevelController::CheckTutorialFilling() {
  GameManager* gm = GM();
  if (gm && gm->CurrStage() == 2 && gm->Level() == 2 && gm->TutorialFilling()) SetDimmerTutorial(true);
}

void LevelController::TutorialFillingComplete() {
  // There is no stage or level test here; CheckCompletionFilling makes it before calling.
  if (GameManager* gm = GM()) gm->TutorialFilling(false);
  SetDimmerTutorial(false);
  for (const auto& item : itemList)
    if (PlayerControl* control = ControlOf(item)) control->IsTutorial(false);
}

void LevelController::SetDimmerTutorial(bool value) {
  if (dimmerTutorial) dimmerTutorial->SetActive(value);
}

void LevelController::SetParticleConfetti(bool isActive) {
  if (particleSystem) particleSystem->SetActive(isActive);
}

void LevelController::SetMuteBGM(bool isActive) {
  for (const auto& item : itemList)
    if (item && item->ItemBeat()) item->ItemBeat()->Mute(isActive);
  if (groove) groove->Mute(isActive);
  // The argument means muted while the setting means music on, hence the negation. This call
  // changes the player's setting, which SoundMutedForInterstitial only reads.
  if (GameManager* gm = GM()) gm->BGM(!isActive);
}

void LevelController::TurnOffItemSound() {
  // Closing the layer and sending 0 to each item fades the sound out instead of cutting it.
  if (groove) groove->Close();
  for (const auto& item : itemList)
    if (item && item->ItemBeat()) item->BeatVolume(0.0f);
}

void LevelController::SoundMutedForAds() {
  // The sources are stopped outright, so lifting a mute afterwards does not bring them back.
  if (groove) groove->Stop();
  for (const auto& item : itemList)
    if (item && item->ItemBeat()) item->ItemBeat()->Stop();
}

void LevelController::SoundMutedForInterstitial(bool value) {
  // When the advertisement closes, the page's music comes back only if music is on.
  GameManager* gm = GM();
  // With value false and music switched off, this still gives true, so the page stays silent.
  // Without a game manager, value alone decides.
  const bool muted = value || (gm && !gm->BGM());
  if (groove) groove->Mute(muted);
  for (const auto& item : itemList)
    if (item && item->ItemBeat()) item->ItemBeat()->Mute(muted);
}

}  // namespace game

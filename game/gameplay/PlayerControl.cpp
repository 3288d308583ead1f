#include "game/gameplay/PlayerControl.hpp"

#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/GameManager.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/feedback/ParticleManager.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/gameplay/StickerLift.hpp"
#include "game/ui/UIGameplay.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

namespace {

void PlaySFX(SFX sfx) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sfx);
}

}  // namespace

void PlayerControl::OnFirstFrame() {
  engine::Object* first = GetObject()->ChildCount() > 0 ? GetObject()->Child(0) : nullptr;
  if (!first) return;
  sprite = first->GetComponent<engine::SpriteRenderer>();
  rb2d = first->GetComponent<engine::Rigidbody2D>();
  item = first->GetComponent<game::Item>();
  if (rb2d) rb2d->gravityScale = 0.0f;
  lift = GetObject()->AddComponent<StickerLift>();
  lift->Attach(this, sprite.Get());
}

void PlayerControl::OnEnable() {
  canDrag = false;
  startPos = GetObject()->transform.Position();
}

glm::vec4 PlayerControl::RestingColor() const {
  return isTutorial ? glm::vec4(0.55f, 0.55f, 0.55f, 1.0f) : glm::vec4(1.0f);
}

bool PlayerControl::PointerAllowed() const {
  GameManager* gm = GameManager::Instance();
  UIManager* ui = UIManager::Instance();
  return gm && gm->IsGameplay() && !isTutorial && ui && ui->PageInPlay();
}

// Play stopped under the finger (a pause, the back key, the application going away): the drag is
// cancelled rather than left hanging, since its release would arrive while nothing listens.
void PlayerControl::OnFrame() {
  if (canDrag && !PointerAllowed()) CancelDrag();
}

// The sticker goes back to where it was picked up and the page is scored as if it never moved.
void PlayerControl::CancelDrag() {
  canDrag = false;
  isDrag = false;
  GetObject()->transform.Position(pickedUpAt);
  if (sprite) sprite->color = RestingColor();
  if (item) item->BlingParticle(isComplete);
  GameManager* gm = GameManager::Instance();
  if (gm && gm->LevelController()) gm->LevelController()->CheckStickerPosition();
  if (UIManager* ui = UIManager::Instance(); ui && ui->uiGameplay) ui->uiGameplay->CompletionPercent();
}

void PlayerControl::OnPhysicsStep() {
  // This step brings the colliders to where the sticker is now; its contacts follow it.
  movedSinceStep = false;
}

void PlayerControl::OnPointerDown() {
  // A drop still being judged is not picked up again before its verdict.
  if (!PointerAllowed() || judging.Running()) return;
  if (item) item->BlingParticle(false);
  canDrag = true;
  // A refused sticker caught on its way back belongs in the pencil case, where it was going.
  pickedUpAt = lift && lift->Gliding() ? startPos : GetObject()->transform.Position();
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  screenPoint = camera->WorldToScreenPoint(GetObject()->transform.Position());
  glm::vec2 pointer = engine::Input::PointerPosition();
  offset = glm::vec3(pointer.x, pointer.y, 0.0f) - screenPoint;
  collide = 0;
  if (lift) lift->PickUp();
  PlaySFX(SFX::DRAG);
}

void PlayerControl::OnPointerDrag() {
  if (!PointerAllowed() || !canDrag) return;
  isDrag = true;
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  glm::vec2 pointer = engine::Input::PointerPosition();
  glm::vec3 screen(pointer.x - offset.x, pointer.y - offset.y, screenPoint.z);
  // Held a little above the grip point, so the finger does not cover it.
  GetObject()->transform.Position(camera->ScreenToWorldPoint(screen) +
                                  (lift ? lift->Offset() : glm::vec3(0.0f)));
  movedSinceStep = true;
}

void PlayerControl::OnPointerUp() {
  // Only the release of a press this sticker took is judged.
  if (!PointerAllowed() || !canDrag) return;
  canDrag = false;
  if (lift) lift->Release();
  if (movedSinceStep) {
    judging = StartTask(JudgeAfterStep());
    return;
  }
  Judge();
}

engine::Task PlayerControl::JudgeAfterStep() {
  co_await engine::NextPhysicsStep{};
  // The page stopped in between (a screen change): the drop is undone as an interrupted drag is.
  if (PointerAllowed())
    Judge();
  else
    CancelDrag();
}

void PlayerControl::Judge() {
  isComplete = false;
  GameManager* gm = GameManager::Instance();
  if (collide <= 0 && insideArea) {
    if (item) item->BeatVolume(1.0f);
    isComplete = true;
    PlaySFX(SFX::DRAGCOMPLETE);
    if (item)
      if (ParticleManager* particles = ParticleManager::Instance())
        particles->StartParticle("DraggingComplete", item->GetObject()->transform.Position(),
                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 2.0f);
    if (item) item->BlingParticle(true);
    if (gm && gm->TutorialControl() && gm->LevelController())
      gm->LevelController()->TutorialControlComplete();
    if (gm && gm->TutorialMatching() && gm->LevelController())
      gm->LevelController()->TutorialMatchingComplete();
  } else {
    // Glides back rather than jumping, while the allowed area flashes.
    if (lift)
      lift->GlideBack(startPos);
    else
      GetObject()->transform.Position(startPos);
    if (item) item->BeatVolume(0.0f);
    PlaySFX(SFX::DECLINE);
    if (item) item->BlingParticle(false);
  }
  isDrag = false;
  if (!gm) return;
  if (gm->LevelController()) gm->LevelController()->CheckStickerPosition();
  gm->CheckingWin();
  if (UIManager* ui = UIManager::Instance(); ui && ui->uiGameplay) ui->uiGameplay->CompletionPercent();
  // After the rescore: a closing snapshot taken there sees the sticker at rest.
  if (lift && isComplete) lift->Settle();
}

void PlayerControl::ResetSticker() {
  StopTask(judging);
  isComplete = false;
  canDrag = false;
  GetObject()->transform.Position(startPos);
  if (item) item->BeatVolume(0.0f);
  isDrag = false;
}

}  // namespace game

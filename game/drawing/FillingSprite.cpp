/*
 * Runs the filling of an area as a small state machine driven by the pointer in OnFrame. Holding
 * over a collider tagged "Filling" charges the gauge; once it is full, canFill turns true and
 * further held frames grow the fill instead. Release clears the gauge and, if canFill is set, has
 * CheckPixel count what is left. OnEnable takes the first count, which CompletionArea needs as its
 * base.
 */
#include "game/drawing/FillingSprite.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/GameManager.hpp"
#include "game/drawing/CheckPixel.hpp"
#include "game/ui/UIGameplay.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

namespace {

UIGameplay* HUD() {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->uiGameplay.Get() : nullptr;
}

// Switches the bar's parent, so whatever else sits under that parent appears and disappears with
// it.
void ShowGauge(const engine::Ref<engine::Image>& bar, bool shown) {
  if (bar && bar->GetObject()->Parent()) bar->GetObject()->Parent()->SetActive(shown);
}

}  // namespace

float FillingSprite::CompletionArea() const {
  // A first count of 8000 pixels with 2000 left gives (8000 - 2000) / 8000 * 100 = 75. The test
  // avoids dividing by zero when no area has been counted.
  return sizeAreaParent > 0.0f ? (sizeAreaParent - sizeAreaFilling) / sizeAreaParent * 100.0f : 0.0f;
}

void FillingSprite::OnEnable() {
  if (penPos) {
    if (penPos->ActiveInHierarchy()) penPos->SetActive(false);
    glm::vec3& pen = penPos->transform.localScale;
    glm::vec3 own = GetTransform().localScale;
    // Dividing by this object's scale cancels it for a pen placed beneath it: with an own scale of
    // 2, a pen scale of 1 becomes 1 / 2 * 1.6 = 0.8, which shows as 1.6.
    if (own.x != 0.0f) pen.x = pen.x / own.x * 1.6f;
    if (own.y != 0.0f) pen.y = pen.y / own.y * 1.6f;
    pen.z = 0.0f;
  }
  if (checkPixel) checkPixel->CheckingPixelFirst();
}

void FillingSprite::PlacePen() {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera || !penPos) return;
  // Projecting this object gives its depth from the camera, so the pen lands at the same depth.
  float depth = camera->WorldToScreenPoint(GetTransform().Position()).z;
  glm::vec2 pointer = engine::Input::PointerPosition();
  lastPos = camera->ScreenToWorldPoint({pointer.x, pointer.y, depth});
  penPos->transform.Position(lastPos);
}

void FillingSprite::ResetGauge() {
  if (fillBar) fillBar->FillAmount(0.0f);
  ShowGauge(fillBar, false);
}

void FillingSprite::OnFrame() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->IsFilling()) return;
  // Paused, or a screen change under way: the fill freezes and the hold under way is dropped, so
  // neither the gauge nor the fill grows and its release measures nothing behind the screen.
  if (UIManager* ui = UIManager::Instance(); !ui || !ui->PageInPlay()) {
    if (holding) ResetGauge();
    holding = false;
    return;
  }
  if (penPos && !penPos->ActiveInHierarchy()) penPos->SetActive(true);
  UIGameplay* hud = HUD();
  if (engine::Input::GetPointerDown()) holding = true;
  // A press that began while the page was out of play did not set holding, so its held frames and
  // its release are ignored.
  if (!holding) return;
  // While the gauge is still charging, every new press takes the HUD's current colour. The first
  // press after canFill sets isClick, and later presses skip this branch and keep that colour.
  if (engine::Input::GetPointerDown() && !isClick) {
    if (fillingSprite && hud) fillingSprite->color = hud->chooseFillColor;
    PlacePen();
    if (canFill) isClick = true;
  } else if (engine::Input::GetPointer()) {
    if (canFill) {
      if (gm->TutorialFilling() && hud && hud->tutorialFill) hud->tutorialFill->SetActive(false);
      if (fillBar && fillBar->GetObject()->Parent() && fillBar->GetObject()->Parent()->ActiveInHierarchy())
        ShowGauge(fillBar, false);
      // The step is per frame: at the default 0.02, fifty held frames add 1.0 to each axis.
      if (fillingPos) fillingPos->transform.localScale += glm::vec3(fillingSpeed);
    } else {
      PlacePen();
      engine::Camera* camera = engine::Camera::Main();
      engine::Physics2D* physics = engine::Physics2D::Of(*this);
      if (!camera || !physics || !fillBar) return;
      engine::Ray ray = camera->ScreenPointToRay(engine::Input::PointerPosition());
      engine::RaycastHit2D hit;
      // A miss empties the gauge, so the charge has to be built up without leaving the area; a hit
      // on a collider with another tag leaves the gauge as it is.
      if (!physics->Raycast(ray.origin, ray.direction, hit)) {
        fillBar->FillAmount(0.0f);
        ShowGauge(fillBar, false);
      } else if (hit.collider && hit.collider->GetObject()->tag == "Filling") {
        ShowGauge(fillBar, true);
        if (hud) fillBar->color = hud->chooseFillColor;
        fillBar->FillAmount(fillBar->FillAmount() + engine::Time::DeltaTime());
      }
      // Growth begins on the next held frame, without a new press.
      if (fillBar->FillAmount() >= 1.0f) canFill = true;
    }
  } else if (engine::Input::GetPointerUp()) {
    holding = false;
    ResetGauge();
    if (canFill && checkPixel) checkPixel->CheckingPixel();
  }
}

}  // namespace game

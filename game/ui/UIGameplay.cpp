/*
 * Drives the HUD over a page in play: the score or stage title, the drawing and filling trays, the
 * matching picture and the pause button. OnFirstFrame connects the template's buttons and toggles
 * to the handlers here. Each time UIManager applies the in-game screen, EnableUIGameplay brings
 * the panels into line with the phase GameManager reports. DrawingPhase and FillingPhase grow the
 * trays in, while GoToResult and FinishFillingPhase shrink them away. The player's choices stay in
 * fields such as color, chooseColor and isPencil.
 */
#include "game/ui/UIGameplay.hpp"

#include <cmath>
#include <string>

#include "engine/anim/Tween.hpp"
#include "game/core/GameManager.hpp"
#include "game/feedback/AudioManager.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/ui/UIManager.hpp"

namespace game {

namespace {

void Feedback() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
  Haptic(HAPTICS::LIGHT);
}

void SetActive(engine::Object* object, bool active) {
  if (object) object->SetActive(active);
}

// Turns a reference to an object or to one of its components into the object itself. An empty
// reference gives null, which the helpers here accept, so a template may leave a field unset.
template <class T>
engine::Object* ObjectOf(const engine::Ref<T>& ref) {
  if constexpr (std::is_same_v<T, engine::Object>)
    return ref.Get();
  else
    return ref ? ref->GetObject() : nullptr;
}

// Grows an object from nothing to full size (x and y; the depth scale goes to 0 as well).
void Grow(engine::Object* object, float delay) {
  if (!object) return;
  // A Shrink may still be running on this object; left alive, it would pull the scale back to zero
  // against the new tween.
  engine::Tween::Kill(object);
  object->SetActive(true);
  object->transform.localScale = glm::vec3(0.0f);
  // During the delay the object is already active but has no size, so nothing shows until the
  // tween starts.
  engine::Tween::Scale(object, glm::vec3(1.0f, 1.0f, 0.0f), 0.5f)->Delay(delay);
}

// The object stays active at zero scale afterwards; EnableUIGameplay is what switches a finished
// panel off.
void Shrink(engine::Object* object, float duration) {
  if (object) engine::Tween::Scale(object, glm::vec3(0.0f), duration);
}

// A percentage with no decimals; -0.4 shows as "-0" like any other negative.
std::string Percent(float value) {
  // Halves round away from zero, so 62.5 gives "63". For -0.4 the rounded value is negative zero,
  // which the integer conversion turns into "0"; the sign test below restores the minus.
  float rounded = std::round(value);
  std::string text = std::to_string(static_cast<long>(rounded));
  if (rounded == 0.0f && std::signbit(value)) text = "-0";
  return text;
}

}  // namespace

void UIGameplay::OnFirstFrame() {
  anim = GetObject()->GetComponent<engine::Animator>();
  if (pause) pause->onClick += ([this] { Pause(); });
  if (goToResult) goToResult->onClick += ([this] { GoToResult(); });
  if (matchingButton) matchingButton->onClick += ([this] { ActiveSprite(); });
  if (matchingButton2) matchingButton2->onClick += ([this] { ActiveSprite(); });
  // Only toggles that also have a place for a check mark are connected, so the shorter list sets
  // the limit. The index is copied into each handler because the loop variable is gone when the
  // toggle fires.
  for (std::size_t i = 0; i < changeColor.size() && i < checkColor.size(); ++i)
    if (changeColor[i]) {
      int index = static_cast<int>(i);
      changeColor[i]->onValueChanged += ([this, index](bool on) { ChangeColor(on, index); });
    }
  for (std::size_t i = 0; i < changeFillColor.size() && i < checkFillColor.size(); ++i)
    if (changeFillColor[i]) {
      int index = static_cast<int>(i);
      changeFillColor[i]->onValueChanged += ([this, index](bool on) { ChangeFillColor(on, index); });
    }
  for (std::size_t i = 0; i < changeType.size() && i < checkType.size(); ++i)
    if (changeType[i]) {
      int index = static_cast<int>(i);
      changeType[i]->onValueChanged += ([this, index](bool on) { ChangeType(on, index); });
    }
  // A toggle's check mark is its first child. A missing toggle or one without children gives null,
  // and showing or hiding that mark then does nothing.
  auto firstChild = [](const engine::Ref<engine::Toggle>& toggle) -> engine::Object* {
    return toggle && toggle->GetObject()->ChildCount() > 0 ? toggle->GetObject()->Child(0) : nullptr;
  };
  for (std::size_t i = 0; i < changeColor.size() && i < checkColor.size(); ++i) {
    checkColor[i] = firstChild(changeColor[i]);
    if (i < changeFillColor.size()) checkFillColor[i] = firstChild(changeFillColor[i]);
  }
  for (std::size_t i = 0; i < changeType.size() && i < checkType.size(); ++i)
    checkType[i] = firstChild(changeType[i]);
}

void UIGameplay::EnableUIGameplay() {
  GameManager* gm = GameManager::Instance();
  LevelController* level = gm ? gm->LevelController() : nullptr;
  // A fresh level scores 0; back from the pause screen, the page keeps the score it has.
  if (completionText) completionText->text = Percent(level ? level->TotalCompletion() : 0.0f) + "%";
  // The percentage and the stage title take turns: a level with targeted completion shows its
  // score, any other shows the title.
  bool targeted = level && level->UsingTargetedCompletion();
  SetActive(ObjectOf(completionText), targeted);
  SetActive(ObjectOf(stageText), !targeted);
  SetActive(tutorialMatching.Get(), false);
  // The trays of a drawing or filling phase under way stay, or the page could not be finished; so
  // does the filling hint while it is still due (back from the pause screen).
  bool drawing = gm && gm->IsDrawing(), filling = gm && gm->IsFilling();
  if (!filling) SetActive(tutorialFill.Get(), false);
  for (engine::Object* panel : {ObjectOf(goToResult), drawPanel.Get(), fillPanel.Get()}) {
    // The result button and the drawing tray belong to the drawing phase, the fill tray to the
    // filling phase.
    bool kept = panel == fillPanel.Get() ? filling : drawing;
    if (panel && !kept) {
      engine::Tween::Kill(panel);
      panel->SetActive(false);
    }
  }
  if (level) SetActive(ObjectOf(matchingButton), targeted);
}

void UIGameplay::UpdateUIGameplay(int stage, int level) {
  if (stageText) stageText->text = "STAGE " + std::to_string(stage);
  if (levelText) levelText->text = std::to_string(level) + "/3";
  // The badge follows GameManager's own level number, where 4 is the bonus page, and not the level
  // passed in for the "/3" text.
  SetActive(bonusLevel.Get(), false);
  GameManager* gm = GameManager::Instance();
  if (gm && gm->Level() == 4) SetActive(bonusLevel.Get(), true);
}

void UIGameplay::CompletionPercent() {
  GameManager* gm = GameManager::Instance();
  if (!completionText || !gm || !gm->LevelController()) return;
  completionText->text = Percent(gm->LevelController()->TotalCompletion()) + "%";
}

// Flips the matching picture according to whether it is visible now, so there is no separate flag
// to keep in step. The dimmer follows even when the animator is hidden and cannot play.
void UIGameplay::ActiveSprite() {
  bool animatorShown = matchingAnim && matchingAnim->GetObject()->ActiveInHierarchy();
  if (matchingImage && matchingImage->GetObject()->ActiveInHierarchy()) {
    if (animatorShown) matchingAnim->Play("SpriteOff");
    SetActive(ObjectOf(DimmerMatchingImage), false);
  } else {
    if (animatorShown) matchingAnim->Play("SpriteOn");
    SetActive(ObjectOf(DimmerMatchingImage), true);
  }
}

void UIGameplay::ChangeColor(bool act, int index) {
  Feedback();
  if (index < 0 || index >= static_cast<int>(checkColor.size())) return;
  // Switching off only clears the mark. The chosen colour stays in force until another toggle
  // switches on.
  if (!act) {
    SetActive(checkColor[index].Get(), false);
    return;
  }
  color = index;
  // If drawColor has no entry for this index, chooseColor keeps its previous value.
  if (index < static_cast<int>(drawColor.size())) chooseColor = drawColor[index];
  SetActive(checkColor[index].Get(), true);
}

void UIGameplay::ChangeType(bool act, int type) {
  Feedback();
  if (type < 0 || type >= static_cast<int>(checkType.size())) return;
  if (!act) {
    SetActive(checkType[type].Get(), false);
    return;
  }
  // Type 0 is the pencil; every other type clears the flag.
  isPencil = type == 0;
  SetActive(checkType[type].Get(), true);
}

void UIGameplay::ChangeFillColor(bool act, int index) {
  Feedback();
  if (index < 0 || index >= static_cast<int>(checkFillColor.size())) return;
  if (!act) {
    SetActive(checkFillColor[index].Get(), false);
    return;
  }
  // This is the same field ChangeColor writes, so it holds the latest pick from either tray.
  color = index;
  if (index < static_cast<int>(fillColor.size())) chooseFillColor = fillColor[index];
  SetActive(checkFillColor[index].Get(), true);
}

void UIGameplay::DrawingPhase() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (gm->Stage() == 1 && gm->Level() == 3 && gm->TutorialDrawing()) SetActive(tutorialDraw.Get(), true);
  // While the drawing tutorial is due, the result button waits 3.5 seconds before it grows; the
  // tray comes at once.
  Grow(ObjectOf(goToResult), gm->TutorialDrawing() ? 3.5f : 0.0f);
  Grow(drawPanel.Get(), 0.0f);
}

void UIGameplay::FillingPhase() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->TutorialFilling()) SetActive(tutorialFill.Get(), true);
  Grow(fillPanel.Get(), 0.0f);
}

void UIGameplay::FinishFillingPhase() {
  if (!fillPanel) return;
  // Stops a Grow that has not finished, so that the tray cannot swell again while it shrinks.
  engine::Tween::Kill(fillPanel.Get());
  Shrink(fillPanel.Get(), 0.4f);
}

void UIGameplay::GoToResult() {
  if (!UIManager::ActionAllowed()) return;
  engine::Object* button = ObjectOf(goToResult);
  // The button's Grow may still be waiting out its tutorial delay; without this it would bring the
  // button back after the press.
  if (button) engine::Tween::Kill(button);
  if (drawPanel) engine::Tween::Kill(drawPanel.Get());
  Feedback();
  Shrink(button, 0.4f);
  Shrink(drawPanel.Get(), 0.4f);
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Clearing the flag ends the tutorial: the next drawing phase shows no hint and its button
  // appears without the delay.
  if (gm->TutorialDrawing()) {
    SetActive(tutorialDraw.Get(), false);
    gm->TutorialDrawing(false);
  }
  if (gm->LevelController()) gm->LevelController()->ProceedToAnimate();
}

void UIGameplay::Pause() {
  // Only a page in play pauses, as its pause button shows: once complete and closing, pausing would
  // leave the result that follows over whatever screen comes next.
  UIManager* ui = UIManager::Instance();
  // The back key and the application going to the background also end up here, so the conditions
  // are checked here and not only in the button.
  if (!pause || !pause->GetObject()->ActiveInHierarchy() || !ui || !ui->PageInPlay()) return;
  Feedback();
  ui->UIState(UISTATE::PAUSE, 0.0f);
}

}  // namespace game

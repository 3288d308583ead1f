/*
 * Declares the HUD component that UIManager shows in the INGAME state. It holds the widgets and
 * the player's current choices for two ways of colouring: drawing picks a shared material, while
 * filling picks a plain colour value. UIManager calls EnableUIGameplay just before it shows the
 * HUD, and Pause for the back key or when the application goes to the background. UIPause reads
 * goToResult and calls DrawingPhase when play resumes.
 */
#pragma once
// The in-game screen: stage title and level counter, the live percentage, the target picture
// button, the pause button, and the drawing and filling panels with the player's choices.
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace game {

class UIGameplay : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> pause, goToResult, matchingButton, matchingButton2;
  engine::Ref<engine::Image> matchingImage, DimmerMatchingImage;
  engine::Ref<engine::Object> tutorialControl, tutorialMatching, tutorialDraw, tutorialFill;
  engine::Ref<engine::Text> stageText, levelText, completionText;
  engine::Ref<engine::Animator> matchingAnim;
  engine::Ref<engine::Object> drawPanel;
  std::vector<std::shared_ptr<engine::Material>> drawColor;
  std::vector<engine::Ref<engine::Toggle>> changeColor;
  std::vector<engine::Ref<engine::Toggle>> changeType;
  std::shared_ptr<engine::Material> chooseColor;
  bool isPencil = true;
  engine::Ref<engine::Object> fillPanel;
  std::vector<glm::vec4> fillColor;
  std::vector<engine::Ref<engine::Toggle>> changeFillColor;
  // Starts as opaque white: the single value fills all four components.
  glm::vec4 chooseFillColor{1.0f};
  engine::Ref<engine::Object> bonusLevel;
  engine::Ref<engine::Object> bonusDimmer, stageDimmer;
  int color = 0;

  // Lists every public field; the private references below stay outside reflection, so a new
  // public field has to be added here to be reflected.
  ENGINE_REFLECT(UIGameplay, pause, goToResult, matchingButton, matchingButton2, matchingImage,
                 DimmerMatchingImage, tutorialControl, tutorialMatching, tutorialDraw, tutorialFill,
                 stageText, levelText, completionText, matchingAnim, drawPanel, drawColor, changeColor,
                 changeType, chooseColor, isPencil, fillPanel, fillColor, changeFillColor, chooseFillColor,
                 bonusLevel, bonusDimmer, stageDimmer, color)

  void OnFirstFrame() override;
  void EnableUIGameplay();
  void UpdateUIGameplay(int stage, int level);
  void CompletionPercent();
  void ActiveSprite();
  void ChangeColor(bool act, int index);
  void ChangeType(bool act, int type);
  void ChangeFillColor(bool act, int index);
  void DrawingPhase();
  void FillingPhase();
  void FinishFillingPhase();
  void GoToResult();
  void Pause();

 private:
  engine::Ref<engine::Animator> anim;
  // These arrays have fixed sizes of 4, 2 and 4, while the toggle vectors above can have any
  // length, so an index valid for a vector may be out of range here.
  std::array<engine::Ref<engine::Object>, 4> checkColor;
  std::array<engine::Ref<engine::Object>, 2> checkType;
  std::array<engine::Ref<engine::Object>, 4> checkFillColor;
};

}  // namespace game

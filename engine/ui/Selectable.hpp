#pragma once
// Base of the widgets the pointer works (buttons, toggles): the interactable flag and the looks.
// The event router presses a selectable when the pointer goes down on it and clicks it when the
// pointer comes up over it again; a drag that a scroll view takes cancels the press instead.
// Looks: the target graphic is tinted by normalColor, pressedColor or disabledColor, and a pressed
// widget shrinks to pressedScale about its pivot.
#include <glm/glm.hpp>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // null: the graphic on the same object
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;
  ENGINE_REFLECT(Selectable, interactable, targetGraphic, normalColor, pressedColor, disabledColor,
                 pressedScale)

  // Interactable, enabled and on an active object: what the pointer can work.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  bool Pressed() const { return pressed_; }

  // Pointer routing.
  void Press();
  void CancelPress();
  // What a completed press does (only when interactable).
  virtual void Click() = 0;

  void OnCreate() override;
  void OnEnable() override { ApplyLook(); }
  void OnLateFrame() override { ApplyLook(); }
  void OnDisable() override;

 protected:
  void ApplyLook();

 private:
  Graphic* LookTarget() const;
  bool pressed_ = false;
};

}  // namespace engine

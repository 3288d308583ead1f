/*
 * Derives a widget's tint and scale from its interactable and pressed state. Because ApplyLook
 * also runs every late frame, changed colours or flags show without a setter.
 */
#include "engine/ui/Selectable.hpp"

#include "engine/ui/RectTransform.hpp"

namespace engine {

void Selectable::OnCreate() {
  if (!GetComponent<RectTransform>()) GetObject()->AddComponent<RectTransform>();
}

Graphic* Selectable::LookTarget() const {
  return targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>();
}

void Selectable::Press() {
  pressed_ = IsInteractable();
  ApplyLook();
}

void Selectable::CancelPress() {
  pressed_ = false;
  ApplyLook();
}

void Selectable::ApplyLook() {
  // Forgets the press for good, so it does not reappear when the widget becomes interactable
  // again.
  if (!IsInteractable()) pressed_ = false;
  glm::vec4 look = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
  if (Graphic* graphic = LookTarget()) graphic->tint = look;
  if (auto* rect = GetComponent<RectTransform>()) rect->visualScale = pressed_ ? pressedScale : 1.0f;
}

void Selectable::OnDisable() {
  pressed_ = false;
  // Takes the last look off, which would otherwise stay on the graphic.
  if (Graphic* graphic = LookTarget()) graphic->tint = glm::vec4(1.0f);
  if (auto* rect = GetComponent<RectTransform>()) rect->visualScale = 1.0f;
}

}  // namespace engine

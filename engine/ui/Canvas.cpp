#include "engine/ui/Canvas.hpp"

#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

float Canvas::ScaleFactor() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  // The layout is scaled to fit the part of the screen clear of the insets, so a tall phone with a
  // notch still shows the whole reference layout.
  glm::vec2 clear =
      ScreenSize() - glm::vec2(0.0f, static_cast<float>(Screen::InsetTop() + Screen::InsetBottom()));
  return scaler ? scaler->ScaleFactor(glm::max(clear, glm::vec2(1.0f))) : 1.0f;
}

glm::vec2 Canvas::Size() const {
  return ScreenSize() / ScaleFactor();
}

bool Canvas::IsRoot() const {
  for (const Object* o = GetObject()->Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::OnCreate() {
  if (!GetComponent<RectTransform>()) GetObject()->AddComponent<RectTransform>();
}

}  // namespace engine

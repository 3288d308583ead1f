#include "engine/ui/Canvas.hpp"

#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

float Canvas::ScaleFactor() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  return scaler ? scaler->ScaleFactor(ScreenSize()) : 1.0f;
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

/*
 * Gives a graphic its rectangle on creation when the object has none, and tests pointer hits
 * against it.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/ui/RectTransform.hpp"

namespace engine {

RectTransform* Graphic::Rect() const {
  return GetComponent<RectTransform>();
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
  const RectTransform* rect = Rect();
  return rect && rect->ContainsScreenPoint(screenPoint);
}

void Graphic::OnCreate() {
  if (!Rect()) GetObject()->AddComponent<RectTransform>();
}

}  // namespace engine

#pragma once
// Base of the widgets that draw (images, texts): a colour, whether the pointer can hit it, and the
// tint that a button or toggle sets for its pressed and disabled looks (multiplied into the colour
// when drawn, so code that sets `color` and the looks do not overwrite each other).
#include <glm/glm.hpp>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class DrawList;
class RectTransform;
struct UiRect;

class Graphic : public Behaviour {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
  ENGINE_REFLECT(Graphic, color, raycastTarget)

  glm::vec4 tint{1.0f};

  glm::vec4 DrawColor() const { return color * tint; }
  RectTransform* Rect() const;
  // Whether a screen point (pixels, bottom-left origin) falls on this graphic's rectangle.
  virtual bool Raycast(glm::vec2 screenPoint) const;
  // Adds the graphic to a canvas draw list in screen pixels, clipped to `clip`.
  virtual void Draw(DrawList& list, const UiRect& clip) const = 0;

  void OnCreate() override;
};

}  // namespace engine

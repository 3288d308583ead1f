#pragma once
// Placement of a widget inside its parent's rectangle: anchors (fractions of the parent's rectangle),
// a pivot (fraction of its own rectangle), the pivot's offset from the anchors' reference point and
// the size beyond the anchors' span. The rectangle is computed from the hierarchy on every query, in
// canvas units (a 1080 x 1920 reference layout scaled to the screen by the canvas).
//
// The object's transform stays in step with the layout: the layout pass (in the frame's input and
// render steps) writes the pivot's position in its parent's rectangle into transform.localPosition,
// and when localPosition has been changed since (an animator, a tween, SetParent), the pivot goes
// where the transform says and anchoredPosition follows. localScale and the rotation about Z scale
// and turn the widget about its pivot. Transforms of widgets made this frame are not in step until
// the next layout pass.
#include <glm/glm.hpp>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
  ENGINE_REFLECT(RectTransform, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta)

  // Scale about the pivot that only drawing and hit tests see (a pressed button shrinks a little).
  float visualScale = 1.0f;

  // The rectangle in its own units, the pivot at the origin.
  UiRect Rect() const;
  // The anchored position including transform moves the layout pass has not folded in yet.
  glm::vec2 CurrentAnchoredPosition() const;
  glm::vec2 AnchoredPositionIn(const UiRect& parentRect) const;
  // Own units to canvas units, and to screen pixels (bottom-left origin).
  glm::mat3 LocalToCanvas() const;
  glm::mat3 LocalToScreen() const;
  UiRect CanvasRect() const;  // bounding box in canvas units
  UiRect ScreenRect() const;  // bounding box in screen pixels
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;
  // The outermost canvas above (or on) this object, or null.
  Canvas* RootCanvas() const;

  // Gives the rectangle this size with the current anchors (sets sizeDelta).
  void SetSize(glm::vec2 size);
  // Places the pivot at this anchored position, replacing transform moves not yet folded in.
  void SetAnchoredPosition(glm::vec2 position);

  // The widget's own rectangle or, for an object without one, a zero-size rectangle at its position.
  static UiRect RectOf(const Object& object);
  static glm::mat3 LocalToCanvasOf(const Object& object);
  static glm::mat3 LocalToScreenOf(const Object& object);
  static Canvas* RootCanvasOf(const Object& object);
  // Folds transform moves into the anchored positions of a subtree and writes the layout back into
  // the transforms (the canvas object gets the screen centre and the canvas scale).
  static void ApplyLayout(Object& root);

 private:
  friend struct LayoutPass;
  glm::vec2 writtenPosition_{0.0f};  // the localPosition the layout last wrote
};

}  // namespace engine

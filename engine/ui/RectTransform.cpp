/*
 * Works out widget rectangles from the parent chain and keeps the transforms in step with them.
 * Queries go through Place, which nests rectangles and matrices from the outermost canvas down to
 * the object and caches nothing. ApplyLayout instead walks down a subtree, folds moved transforms
 * into anchoredPosition, writes each pivot position to localPosition and records it in
 * writtenPosition_. A localPosition that differs from writtenPosition_ therefore means something
 * else moved the object, and both paths settle that in AnchoredPositionIn.
 */
#include "engine/ui/RectTransform.hpp"

#include <cmath>
#include <vector>

#include "engine/core/PortableMath.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

namespace {

// Where an object sits: its own rectangle (pivot at the origin) and the map to canvas units.
struct Placement {
  glm::mat3 toCanvas{1.0f};
  UiRect rect;
};

// Measures the direction of the turned X axis in the XY plane, so a rotation about X alone gives
// 0.
float AngleAboutZ(const glm::quat& rotation) {
  glm::vec3 x = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  return math::Atan2(x.y, x.x);
}

// Puts the canvas's origin at its centre: a 1080 x 1920 canvas runs from (-540, -960) to (540,
// 960), and toCanvas adds (540, 960) to count from the bottom-left corner.
Placement CanvasPlacement(const Canvas& canvas) {
  glm::vec2 size = canvas.Size();
  return {Translation2D(size * 0.5f), {-size * 0.5f, size * 0.5f}};
}

// An object's own rectangle (pivot at the origin) inside its parent's rectangle, and its pivot's
// position in the parent's units.
struct Local {
  UiRect rect;
  glm::vec2 position{0.0f};
};

Local LocalIn(const Object& object, const RectTransform* rect, const UiRect& parentRect) {
  // Without a RectTransform the rectangle has no size, so the anchors of children all fall on this
  // object's position.
  if (!rect) return {{}, glm::vec2(object.transform.localPosition)};
  glm::vec2 lo = parentRect.min + parentRect.Size() * rect->anchorMin;
  glm::vec2 hi = parentRect.min + parentRect.Size() * rect->anchorMax;
  // With a parent from -500 to 500, anchors 0 and 1, sizeDelta -100 and pivot 0.5, the width is
  // 900, the rectangle runs from -450 to 450 and the pivot sits at 0 plus the anchored position.
  glm::vec2 size = hi - lo + rect->sizeDelta;
  return {{-size * rect->pivot, size * (1.0f - rect->pivot)},
          lo + (hi - lo) * rect->pivot + rect->AnchoredPositionIn(parentRect)};
}

// The placement of an object inside its parent's placement.
Placement PlaceIn(const Object& object, const Placement& parent) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  Local local = LocalIn(object, rect, parent.rect);
  glm::vec2 scale(object.transform.localScale);
  // visualScale enters only this matrix, not LocalIn, so the layout pass never writes it into a
  // transform.
  if (rect) scale *= rect->visualScale;
  Placement out;
  out.rect = local.rect;
  // Read right to left: the widget turns and scales about its pivot, which is its origin, and only
  // then moves to its place in the parent.
  out.toCanvas = parent.toCanvas * Translation2D(local.position) *
                 RotationScale2D(AngleAboutZ(object.transform.localRotation), scale);
  return out;
}

glm::mat3 CanvasToScreen(const Object& object) {
  Canvas* canvas = RectTransform::RootCanvasOf(object);
  return RotationScale2D(0.0f, glm::vec2(canvas ? canvas->ScaleFactor() : 1.0f));
}

Placement Place(const Object& object) {
  std::vector<const Object*> chain;
  for (const Object* o = &object; o; o = o->Parent()) chain.push_back(o);
  std::size_t top = chain.size();  // index of the outermost canvas, if any
  // Runs from the hierarchy's root end, so the outermost canvas is found first and nested canvases
  // are placed like other objects.
  for (std::size_t i = chain.size(); i-- > 0;)
    if (chain[i]->GetComponent<Canvas>()) {
      top = i;
      break;
    }
  Placement placement;
  std::size_t next = chain.size();
  if (top < chain.size()) {
    placement = CanvasPlacement(*chain[top]->GetComponent<Canvas>());
    // Placing resumes below the canvas. Its own transform is left out because it holds the screen
    // scale, which CanvasToScreen applies; using both would scale twice.
    next = top;
  }
  while (next-- > 0) placement = PlaceIn(*chain[next], placement);
  return placement;
}

}  // namespace

// Writes the layout of a subtree back into its transforms. Only the rectangles pass down: the
// maps to canvas units are worked out when asked for.
struct LayoutPass {
  static void Visit(Object& object, const UiRect& parentRect, bool rootCanvas) {
    UiRect own;
    if (rootCanvas) {
      const Canvas& canvas = *object.GetComponent<Canvas>();
      own = CanvasPlacement(canvas).rect;
      glm::vec2 centre = Canvas::ScreenSize() * 0.5f;
      float factor = canvas.ScaleFactor();
      object.transform.localPosition.x = centre.x;
      object.transform.localPosition.y = centre.y;
      object.transform.localScale = glm::vec3(factor, factor, 1.0f);
    } else {
      RectTransform* rect = object.GetComponent<RectTransform>();
      // Must come before localPosition is overwritten below, or an outside move would be lost.
      if (rect) rect->anchoredPosition = rect->AnchoredPositionIn(parentRect);
      Local local = LocalIn(object, rect, parentRect);
      own = local.rect;
      if (rect) {
        object.transform.localPosition.x = local.position.x;
        object.transform.localPosition.y = local.position.y;
        // Stores the very values just written, so the exact comparison in AnchoredPositionIn holds
        // until something moves the object.
        rect->writtenPosition_ = local.position;
      }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), own, false);
  }
};

glm::vec2 RectTransform::AnchoredPositionIn(const UiRect& parentRect) const {
  glm::vec2 local(GetTransform().localPosition);
  // An untouched transform leaves anchoredPosition in charge, so the widget follows its anchors
  // when the parent changes size.
  if (local == writtenPosition_) return anchoredPosition;
  // Moved since the last layout: the pivot is where the transform says, in the current parent.
  glm::vec2 lo = parentRect.min + parentRect.Size() * anchorMin;
  glm::vec2 hi = parentRect.min + parentRect.Size() * anchorMax;
  // Reverses the position formula in LocalIn: in a parent from -500 to 500 with both anchors at 0,
  // a local position of -450 gives an anchored position of 50.
  return local - (lo + (hi - lo) * pivot);
}

glm::vec2 RectTransform::CurrentAnchoredPosition() const {
  if (glm::vec2(GetTransform().localPosition) == writtenPosition_) return anchoredPosition;
  const Object* parent = GetObject()->Parent();
  return AnchoredPositionIn(parent ? Place(*parent).rect : UiRect{});
}

UiRect RectTransform::Rect() const {
  return Place(*GetObject()).rect;
}
glm::mat3 RectTransform::LocalToCanvas() const {
  return Place(*GetObject()).toCanvas;
}
glm::mat3 RectTransform::LocalToScreen() const {
  return LocalToScreenOf(*GetObject());
}
UiRect RectTransform::CanvasRect() const {
  Placement p = Place(*GetObject());
  return p.rect.Transformed(p.toCanvas);
}
UiRect RectTransform::ScreenRect() const {
  return Rect().Transformed(LocalToScreen());
}
bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
  Placement p = Place(*GetObject());
  glm::mat3 toScreen = CanvasToScreen(*GetObject()) * p.toCanvas;
  if (glm::determinant(toScreen) == 0.0f) return false;  // scaled to nothing
  // Taking the point back into the widget's own units tests a rotated widget by its true shape,
  // not its bounding box.
  return p.rect.Contains(Apply2D(glm::inverse(toScreen), screenPoint));
}
Canvas* RectTransform::RootCanvas() const {
  return RootCanvasOf(*GetObject());
}

void RectTransform::SetSize(glm::vec2 size) {
  if (Canvas* canvas = RootCanvas(); canvas && canvas->GetObject() == GetObject())
    return;  // sized by the screen
  const Object* parent = GetObject()->Parent();
  glm::vec2 parentSize = parent ? Place(*parent).rect.Size() : glm::vec2(0.0f);
  // Only the part beyond the anchors' span is stored: 900 in a parent of 1000 gives -100 for
  // anchors 0 and 1, but 900 when the anchors coincide.
  sizeDelta = size - parentSize * (anchorMax - anchorMin);
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  anchoredPosition = position;
  // Marks the present localPosition as already seen, so the new value is not overridden by an
  // earlier move; the transform itself follows at the next layout pass.
  writtenPosition_ = glm::vec2(GetTransform().localPosition);
}

UiRect RectTransform::RectOf(const Object& object) {
  return Place(object).rect;
}
glm::mat3 RectTransform::LocalToCanvasOf(const Object& object) {
  return Place(object).toCanvas;
}
glm::mat3 RectTransform::LocalToScreenOf(const Object& object) {
  return CanvasToScreen(object) * Place(object).toCanvas;
}
Canvas* RectTransform::RootCanvasOf(const Object& object) {
  Canvas* found = nullptr;
  // Goes on to the top instead of stopping at the first canvas, so the outermost one wins.
  for (const Object* o = &object; o; o = o->Parent())
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

void RectTransform::ApplyLayout(Object& root) {
  Canvas* rootCanvas = RootCanvasOf(root);
  bool isRootCanvas = rootCanvas && rootCanvas->GetObject() == &root;
  // A subtree that does not start at the root canvas is laid out in its parent's current
  // rectangle.
  UiRect parent = root.Parent() && !isRootCanvas ? Place(*root.Parent()).rect : UiRect{};
  LayoutPass::Visit(root, parent, isRootCanvas);
}

}  // namespace engine

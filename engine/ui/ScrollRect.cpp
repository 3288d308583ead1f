/*
 * Turns pointer drags and leftover speed into moves of the content's anchored position. A drag
 * stores where the pointer and the content started, and later drag events place the content from
 * those two points, so rounding does not build up. OutOfBounds gives the correction back to the
 * viewport for both the drag and the per-frame step, and both write through SetContentPosition.
 * OnLateFrame measures the speed during a drag and spends it after release, so velocity_ and
 * previousPosition_ carry over between frames.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/PortableMath.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {

// Critically damped spring towards `target` (the elastic return), advancing `velocity`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps omega finite when elasticity is set to zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) with a polynomial: at smoothTime 0.1 and dt 1/60, omega is 20, x is 0.333
  // and decay is about 0.717.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // The first test tells from which side the motion came; an output beyond the target on the far
  // side is pinned there, so the spring does not swing back.
  if ((target - current > 0.0f) == (output > target)) {  // overshot
    output = target;
    velocity = 0.0f;
  }
  return output;
}

// How far content dragged `overStretching` past an edge actually moves: less and less the further.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // Approaches viewSize without reaching it: 100 units past the edge of a 500 unit view give (1 -
  // 1/1.11) * 500, about 49.5.
  float magnitude = (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
  return overStretching < 0.0f ? -magnitude : magnitude;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  return viewport ? viewport.Get() : GetComponent<RectTransform>();
}

bool ScrollRect::PointerInContentSpace(glm::vec2 screen, glm::vec2& out) const {
  const Object* parent = content ? content->GetObject()->Parent() : nullptr;
  if (!parent) return false;
  glm::mat3 toScreen = RectTransform::LocalToScreenOf(*parent);
  // A parent scaled to zero on an axis has no inverse, so the pointer cannot be mapped.
  if (glm::determinant(toScreen) == 0.0f) return false;
  out = Apply2D(glm::inverse(toScreen), screen);
  return true;
}

glm::vec2 ScrollRect::OutOfBounds(glm::vec2 delta) const {
  RectTransform* view = ViewRect();
  const Object* parent = content ? content->GetObject()->Parent() : nullptr;
  if (movementType == MovementType::UNRESTRICTED || !view || !parent) return glm::vec2(0.0f);
  glm::mat3 toParent = glm::inverse(RectTransform::LocalToCanvasOf(*parent));
  // Both rectangles are brought into the parent's space, because the returned offset is added to
  // an anchored position.
  UiRect viewBounds = view->Rect().Transformed(toParent * view->LocalToCanvas());
  UiRect bounds = content->Rect().Transformed(toParent * content->LocalToCanvas());
  // Content smaller than the view counts as filling it, placed by the content's pivot.
  for (int axis = 0; axis < 2; ++axis) {
    float excess = viewBounds.Size()[axis] - bounds.Size()[axis];
    if (excess > 0.0f) {
      // For a view of 0..500 and content of 0..300 with pivot 0, excess is 200 and centre 150 +
      // 100 = 250, so the bounds become 0..500 and the content rests at the left edge.
      float centre = bounds.Center()[axis] - excess * (content->pivot[axis] - 0.5f);
      bounds.min[axis] = centre - viewBounds.Size()[axis] * 0.5f;
      bounds.max[axis] = centre + viewBounds.Size()[axis] * 0.5f;
    }
  }
  glm::vec2 offset(0.0f);
  bool axes[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!axes[axis]) continue;
    // With a view of 0..500 and content of 0..900, a delta of 50 leaves a gap at the low edge and
    // gives -50, while -450 leaves one at the high edge and gives +50. The small tolerance keeps
    // rounding from counting as a gap.
    float minOffset = viewBounds.min[axis] - (bounds.min[axis] + delta[axis]);
    float maxOffset = viewBounds.max[axis] - (bounds.max[axis] + delta[axis]);
    if (minOffset < -0.001f)
      offset[axis] = minOffset;
    else if (maxOffset > 0.001f)
      offset[axis] = maxOffset;
  }
  return offset;
}

glm::vec2 ScrollRect::ViewSize() const {
  RectTransform* view = ViewRect();
  return view ? view->Rect().Size() : glm::vec2(0.0f);
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
  // A locked axis keeps its present coordinate, whatever the caller computed for it.
  glm::vec2 current = content->CurrentAnchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  content->SetAnchoredPosition(position);
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
  if (!content || !PointerInContentSpace(event.position, pointerStart_)) return;
  contentStart_ = content->CurrentAnchoredPosition();
  velocity_ = glm::vec2(0.0f);
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  glm::vec2 pointer;
  if (!dragging_ || !content || !PointerInContentSpace(event.position, pointer)) return;
  glm::vec2 position = contentStart_ + (pointer - pointerStart_);
  // OutOfBounds works from the content's present rectangle, so it gets the step from there and not
  // the position itself.
  glm::vec2 offset = OutOfBounds(position - content->CurrentAnchoredPosition());
  // This puts the content exactly at the edge; ELASTIC then gives back part of the overshoot. In a
  // 500 unit view an offset of -100 becomes a stretch of about 49.5 past the edge.
  position += offset;
  if (movementType == MovementType::ELASTIC) {
    glm::vec2 view = ViewSize();
    for (int axis = 0; axis < 2; ++axis)
      if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], view[axis]);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
  dragging_ = false;
}

void ScrollRect::OnLateFrame() {
  if (!content) return;
  float dt = Time::UnscaledDeltaTime();
  glm::vec2 current = content->CurrentAnchoredPosition();
  glm::vec2 offset = OutOfBounds(glm::vec2(0.0f));
  if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
    glm::vec2 position = current;
    bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
      if (!axes[axis]) {
        velocity_[axis] = 0.0f;
      } else if (movementType == MovementType::ELASTIC && offset[axis] != 0.0f) {
        // SmoothDamp advances the speed in place, and a remainder below one unit per second is
        // dropped so the motion comes to an end.
        float speed = velocity_[axis];
        position[axis] = SmoothDamp(current[axis], current[axis] + offset[axis], speed, elasticity, dt);
        velocity_[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: two steps of
        // half a second multiply the speed by 0.135 in all, as one full second does.
        velocity_[axis] *= math::Pow(decelerationRate, dt);
        if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0.0f;
      }
    }
    if (movementType == MovementType::CLAMPED) position += OutOfBounds(position - current);
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0.0f) {
    glm::vec2 measured = (content->CurrentAnchoredPosition() - previousPosition_) / dt;
    // Blends towards the measured speed, by a sixth at dt 1/60 and fully from dt 0.1, so one
    // uneven frame does not decide the speed at release.
    velocity_ = glm::mix(velocity_, measured, std::min(dt * 10.0f, 1.0f));
  }
  // Also stored while no drag runs, so the first measurement of a new drag does not include older
  // movement.
  previousPosition_ = content->CurrentAnchoredPosition();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
}

}  // namespace engine

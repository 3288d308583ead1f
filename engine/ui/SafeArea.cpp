#include "engine/ui/SafeArea.hpp"

#include "engine/core/Application.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void SafeArea::OnEnable() {
  Apply();
}

void SafeArea::OnLateFrame() {
  Apply();
}

void SafeArea::Apply() {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  Canvas* canvas = rect->RootCanvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  const glm::vec2 insets =
      glm::vec2(static_cast<float>(Screen::InsetBottom()), static_cast<float>(Screen::InsetTop())) /
      (scale > 0.0f ? scale : 1.0f);
  if (!captured_) {
    authoredPosition_ = rect->anchoredPosition;
    authoredSize_ = rect->sizeDelta;
    captured_ = true;
  } else if (insets == applied_ && bleed == appliedBleed_) {
    return;
  }
  // Moving the bottom edge by b and the top edge by -t changes the height by -(b + t) and the
  // pivot's place by b - (b + t) * pivot.
  const float sign = bleed ? -1.0f : 1.0f;
  const float bottom = insets.x * sign, top = insets.y * sign;
  rect->sizeDelta = {authoredSize_.x, authoredSize_.y - (bottom + top)};
  rect->anchoredPosition = {authoredPosition_.x,
                            authoredPosition_.y + bottom - (bottom + top) * rect->pivot.y};
  applied_ = insets;
  appliedBleed_ = bleed;
  // Folded into the transforms at once, so presses and drawing see the new place this frame.
  RectTransform::ApplyLayout(*GetObject());
}

}  // namespace engine

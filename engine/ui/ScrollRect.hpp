#pragma once
// A scroll view: dragging moves the content rectangle inside the viewport, and after release the
// content keeps its velocity, slowing by decelerationRate (the fraction of the speed kept after one
// second). ELASTIC content springs back inside the viewport's edges, CLAMPED content cannot leave
// them, UNRESTRICTED content goes anywhere. Real (unscaled) time drives the motion, so a scroll view
// still works while the game is paused.
//
// The event router sends drag begin, drag and drag end to every behaviour of the scroll view's
// object in component order, so a snapping helper added after it sees the content already moved.
#include <glm/glm.hpp>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiEnumCodec.hpp"

namespace engine {

class ScrollRect : public Behaviour {
 public:
  enum class MovementType { UNRESTRICTED, ELASTIC, CLAMPED };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::ELASTIC;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;
  ENGINE_REFLECT(ScrollRect, content, viewport, horizontal, vertical, movementType, elasticity, inertia,
                 decelerationRate)

  // Content units per second.
  glm::vec2 Velocity() const { return velocity_; }
  void Velocity(glm::vec2 velocity) { velocity_ = velocity; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool Dragging() const { return dragging_; }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnLateFrame() override;
  void OnDisable() override;

 private:
  RectTransform* ViewRect() const;
  // The pointer in the units of the content's parent, where anchoredPosition lives.
  bool PointerInContentSpace(glm::vec2 screen, glm::vec2& out) const;
  // How far the content, moved by `delta`, would have to move to be back inside the viewport.
  glm::vec2 OutOfBounds(glm::vec2 delta) const;
  glm::vec2 ViewSize() const;
  void SetContentPosition(glm::vec2 position);

  glm::vec2 velocity_{0.0f};
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 previousPosition_{0.0f};
  bool dragging_ = false;
};

ENGINE_UI_ENUM_CODEC(ScrollRect::MovementType, "UNRESTRICTED", "ELASTIC", "CLAMPED")

}  // namespace engine

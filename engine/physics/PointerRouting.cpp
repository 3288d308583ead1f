/*
 * Turns the pointer state of a frame into hook calls on one object. A press runs the widget test,
 * then the ray source, then the raycast, and remembers the object hit; later drags and the release
 * go to that object without another raycast.
 */
#include "engine/physics/PointerRouting.hpp"

#include <limits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/ScreenRayCamera.hpp"

namespace engine {

void PointerRouting::SetCamera(const ScreenRayCamera& camera) {
  raySource_ = [camera](glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) {
    return camera.ScreenRay(screen, origin, direction);
  };
}

void PointerRouting::Route(const InputState& input) {
  if (input.pointerDown) {
    // Cleared before the early returns, so a press that a widget takes or that hits nothing leaves
    // no earlier object to receive its drags and release.
    pressed_ = nullptr;
    glm::vec2 at = input.pointerPosition;
    if (widgetHitTest_ && widgetHitTest_(at)) return;
    glm::vec3 origin(0.0f), direction(0.0f);
    if (!raySource_ || !raySource_(at, origin, direction)) return;
    RaycastHit2D hit;
    if (!physics_.Raycast(origin, direction, hit, std::numeric_limits<float>::infinity(), layerMask)) return;
    pressed_ = hit.collider->GetObject();
    Send(&Behaviour::OnPointerDown);
  } else if (input.pointerUp) {
    Send(&Behaviour::OnPointerUp);
    pressed_ = nullptr;
  } else if (input.pointerHeld) {
    Send(&Behaviour::OnPointerDrag);
  }
}

void PointerRouting::Send(void (Behaviour::*hook)()) {
  Object* object = pressed_.Get();
  if (!object) return;
  std::vector<Ref<Behaviour>> receivers;
  // The receivers are collected first and checked again before each call, because a hook may
  // destroy or disable a behaviour later in the list.
  for (Behaviour* b : object->GetComponents<Behaviour>()) receivers.emplace_back(b);
  for (auto& b : receivers)
    if (b && b->IsActiveAndEnabled()) (b.Get()->*hook)();
}

}  // namespace engine

#pragma once
// Pointer presses on 2D colliders, routed in the physics system's input step. A press goes to the
// collider under the pointer (the nearest that the screen ray meets, see Physics2D::Raycast) and
// OnPointerDown runs on the behaviours of its object. While the pointer stays down, OnPointerDrag
// runs on that object every frame after the press frame, moved or not; on release, OnPointerUp.
// The drags and the release go to the pressed object wherever the pointer is by then.
// Widgets come first: when the widget hit test says a widget takes the press, colliders get
// nothing of it.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Input.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Behaviour;
class Physics2D;
struct ScreenRayCamera;

class PointerRouting {
 public:
  // Whether a widget takes a press at a screen point (pixels, bottom-left origin).
  using WidgetHitTest = std::function<bool(glm::vec2 screen)>;
  // The world ray through a screen point; false when there is none (no camera).
  using RaySource = std::function<bool(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction)>;

  explicit PointerRouting(const Physics2D& physics) : physics_(physics) {}

  void SetWidgetHitTest(WidgetHitTest test) { widgetHitTest_ = std::move(test); }
  // Without a ray source presses reach no collider.
  void SetRaySource(RaySource source) { raySource_ = std::move(source); }
  void SetCamera(const ScreenRayCamera& camera);

  // Layers whose colliders can be pressed (bit n: layer n).
  std::uint32_t layerMask = 0xFFFFFFFFu;

  // The object of the press under way, or null.
  Object* PressedObject() const { return pressed_.Get(); }

  void Route(const InputState& input);

 private:
  void Send(void (Behaviour::*hook)());

  const Physics2D& physics_;
  WidgetHitTest widgetHitTest_;
  RaySource raySource_;
  Ref<Object> pressed_;
};

}  // namespace engine

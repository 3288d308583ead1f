#pragma once
// The 2D physics system over Box2D, one per runtime (Physics2D::Ensure). Each physics step:
//   1. bodies and colliders are brought in step with the scene: new ones join the world, changed
//      shapes are rebuilt, transforms that code moved are pushed to their bodies;
//   2. one Box2D step; the transforms of dynamic and kinematic bodies follow their bodies;
//   3. the trigger contacts that began or ended, queued during the step, are delivered in order
//      to the behaviours of both objects (OnTriggerBegin / OnTriggerEnd with the other collider).
//      A contact that a delivery ends (say a pickup deactivating itself) is delivered in the same
//      step.
// Deactivating or disabling a collider or its body takes its fixtures out of the world at once,
// ending its contacts (delivered after the next step; those of a destroyed collider as it is
// destroyed, while the others can still be handed it); reactivating adds them at the next step.
// Rebuilding a collider whose shape, scale, trigger flag or layer changed, or after a change of
// the layer pairs that meet, keeps contacts that still hold, without end and begin events. Unusable colliders
// (zero size, degenerate polygons, non-finite placement) are left out with one warning until they change.
// Trigger events need at least one trigger of the pair and, as Box2D decides contacts, at least
// one dynamic body. Bodies never sleep, so a contact is seen on the step it happens.
// The input step routes pointer presses to colliders (see PointerRouting).
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/physics/PointerRouting.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // valid for the current call only
  glm::vec3 point{0.0f};
  float distance = 0.0f;
};

class Physics2D : public System {
 public:
  static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;
  static constexpr int LAYER_COUNT = 32;

  explicit Physics2D(Runtime& runtime);
  ~Physics2D() override;
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // The system of a runtime, added when it has none.
  static Physics2D& Ensure(Runtime& runtime);
  // The system of the runtime a component lives in, or null.
  static Physics2D* Of(const Component& component);

  glm::vec2 Gravity() const;
  void Gravity(glm::vec2 gravity);

  // Colliders on these two layers do not meet (layers 0..31).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // The first enabled 2D collider on an active object that the ray meets where it crosses the
  // collider's plane (its world z), by the current transforms. Of colliders at the same distance
  // (to rounding) the one with the higher tie-break key wins, then the later created. Colliders on layers
  // outside the mask are passed by.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit2D& hit,
               float maxDistance = std::numeric_limits<float>::infinity(),
               std::uint32_t layerMask = ALL_LAYERS) const;
  // Orders colliders that a ray meets at the same distance (the renderer's sorting order fits).
  void TieBreak(std::function<int(const Collider2D&)> key) { tieBreak_ = std::move(key); }

  PointerRouting& Pointer() { return pointer_; }

  void PhysicsStep(double step) override;
  void Input() override;
  void ComponentDestroyed(Component& component) override;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  void Track(Collider2D& collider);
  void Track(Rigidbody2D& body);
  void Remove(Collider2D& collider);
  void Remove(Rigidbody2D& body);

  struct World;
  Runtime& runtime_;
  std::unique_ptr<World> world_;
  std::function<int(const Collider2D&)> tieBreak_;
  PointerRouting pointer_;
};

}  // namespace engine

#pragma once
// Base of the 2D colliders. A collider moves with the rigid body on its object or the nearest
// ancestor; without one it is static. It follows its object's world scale (x, y) and z rotation
// and lies in the plane at its object's world z (its depth, for ray casts and the pointer).
// A trigger reports contacts that begin and end (Behaviour::OnTriggerBegin / OnTriggerEnd on the
// behaviours of both objects, after the physics step) instead of colliding.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/Shape2D.hpp"

namespace engine {

class Rigidbody2D;

class Collider2D : public Behaviour {
 public:
  Collider2D();

  bool isTrigger = false;
  glm::vec2 offset{0.0f};  // in the object's space, before its scale
  ENGINE_REFLECT(Collider2D, isTrigger, offset)

  // The enabled rigid body on this object or the nearest ancestor, or null when static.
  Rigidbody2D* AttachedRigidbody() const;
  // The shape in the object's space (offset applied, scale not yet); empty, with `problem` set,
  // when the parameters are unusable.
  virtual Shape2D LocalShape(std::string& problem) const = 0;
  // Order of construction; later colliders win ties under the pointer.
  std::uint64_t CreationIndex() const { return creationIndex_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t creationIndex_;
};

}  // namespace engine

#pragma once
// A 2D rigid body: the colliders on its object and its descendants move with it.
// DYNAMIC bodies fall under gravity (times gravityScale) and are pushed by solid colliders;
// KINEMATIC bodies move only by their velocity; STATIC bodies stay where their transform puts
// them. Box2D makes contacts only when one of the two bodies is dynamic, so a body that code
// moves and that must meet static triggers is a DYNAMIC body with gravityScale 0.
// Moving the transform by code places the body there before the next physics step; after the
// step the transform follows the body.
#include <array>
#include <glm/glm.hpp>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"

namespace engine {

enum class RigidbodyType2D { DYNAMIC, KINEMATIC, STATIC };

// Read by name ("KINEMATIC") or by number, written by name.
template <>
struct Codec<RigidbodyType2D> {
  static constexpr std::array<const char*, 3> NAMES{"DYNAMIC", "KINEMATIC", "STATIC"};
  static bool Read(const Json& j, RigidbodyType2D& out, ReadContext& ctx, const char* what);
  static Json Write(RigidbodyType2D value);
};

class Rigidbody2D : public Behaviour {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::DYNAMIC;
  float gravityScale = 1.0f;
  ENGINE_REFLECT(Rigidbody2D, bodyType, gravityScale)

  // World units per second, as of the last physics step; a new value applies from the next step.
  glm::vec2 Velocity() const { return velocity_; }
  void Velocity(glm::vec2 velocity);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2D;
  glm::vec2 velocity_{0.0f};
  bool velocitySet_ = false;
};

}  // namespace engine

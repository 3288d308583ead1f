/*
 * Reads and writes the body type, and ties a body to the physics system while it is enabled.
 * Enabling tracks it and disabling removes it; both do nothing when the component has no physics
 * system.
 */
#include "engine/physics/Rigidbody2D.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/Physics2D.hpp"

namespace engine {

bool Codec<RigidbodyType2D>::Read(const Json& j, RigidbodyType2D& out, ReadContext& ctx, const char* what) {
  if (j.is_string()) {
    for (std::size_t i = 0; i < NAMES.size(); ++i)
      if (j.get_ref<const std::string&>() == NAMES[i]) {
        out = static_cast<RigidbodyType2D>(i);
        return true;
      }
  } else if (j.is_number_integer() && j.get<long long>() >= 0 &&
             j.get<long long>() < static_cast<long long>(NAMES.size())) {
    // The range was checked on the wide integer before this cast: 1 becomes KINEMATIC, while 3 and
    // -1 end in the error below and leave `out` untouched.
    out = static_cast<RigidbodyType2D>(j.get<long long>());
    return true;
  }
  ctx.Error(std::string(what) + ": expected DYNAMIC, KINEMATIC or STATIC");
  return false;
}

Json Codec<RigidbodyType2D>::Write(RigidbodyType2D value) {
  return NAMES.at(static_cast<std::size_t>(value));
}

void Rigidbody2D::Velocity(glm::vec2 velocity) {
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
    Log::Warning("2D rigid body on '" + (GetObject() ? GetObject()->name : std::string("?")) +
                 "': a velocity that is not finite was ignored");
    return;
  }
  velocity_ = velocity;
  // The flag records that a velocity was asked for, which the value alone cannot show, since zero
  // is a valid request.
  velocitySet_ = true;
}

void Rigidbody2D::OnEnable() {
  if (Physics2D* physics = Physics2D::Of(*this)) physics->Track(*this);
}

void Rigidbody2D::OnDisable() {
  if (Physics2D* physics = Physics2D::Of(*this)) physics->Remove(*this);
}

}  // namespace engine

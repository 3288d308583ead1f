/*
 * Numbers colliders in order of construction and reports enabling and disabling to the runtime's
 * 2D physics, if it has one. The body search starts at the collider's own object and passes over
 * inactive bodies, so a farther ancestor can carry it.
 */
#include "engine/physics/Collider2D.hpp"

#include <atomic>

#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

namespace {
std::atomic<std::uint64_t> nextCreationIndex{1};
}

Collider2D::Collider2D() : creationIndex_(nextCreationIndex++) {}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
  for (Object* o = GetObject(); o; o = o->Parent())
    for (Rigidbody2D* body : o->GetComponents<Rigidbody2D>())
      if (body->IsActiveAndEnabled()) return body;
  return nullptr;
}

void Collider2D::OnEnable() {
  if (Physics2D* physics = Physics2D::Of(*this)) physics->Track(*this);
}

void Collider2D::OnDisable() {
  if (Physics2D* physics = Physics2D::Of(*this)) physics->Remove(*this);
}

}  // namespace engine

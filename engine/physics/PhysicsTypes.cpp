/*
 * Enters five physics component classes in the shared type registry, each under the name that data
 * uses to ask for it.
 */
#include "engine/physics/PhysicsTypes.hpp"

#include "engine/assets/Reflect.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

void RegisterPhysicsTypes() {
  TypeRegistry& registry = TypeRegistry::Get();
  // The string, not the C++ class name, is the registered key, so renaming a class need not change
  // it.
  registry.Register<Rigidbody2D>("Rigidbody2D");
  registry.Register<BoxCollider2D>("BoxCollider2D");
  registry.Register<CircleCollider2D>("CircleCollider2D");
  registry.Register<PolygonCollider2D>("PolygonCollider2D");
  registry.Register<BoxCollider>("BoxCollider");
}

}  // namespace engine

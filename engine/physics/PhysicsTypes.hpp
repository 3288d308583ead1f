#pragma once
// Registers the physics component types for templates.

namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine

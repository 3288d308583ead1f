#pragma once
// 3D ray casts against the box colliders of the current runtime, by exact ray/box math.
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>

namespace engine {

class BoxCollider;

struct RaycastHit {
  glm::vec3 point{0.0f};
  float distance = 0.0f;
  BoxCollider* collider = nullptr;  // valid for the current call only
};

class Physics {
 public:
  static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;

  // The nearest enabled box collider on an active object whose layer is in the mask that the ray
  // enters within maxDistance. A box that holds the origin is not met (the ray starts inside it).
  // Boxes of zero size or with a transform that is not finite are left out with a warning.
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      std::uint32_t layerMask = ALL_LAYERS);
};

}  // namespace engine

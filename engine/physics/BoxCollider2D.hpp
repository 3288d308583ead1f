#pragma once
// A 2D box collider: `size` (width, height) centred on the collider's offset.
#include <glm/glm.hpp>

#include "engine/physics/Collider2D.hpp"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  glm::vec2 size{1.0f};
  ENGINE_REFLECT_DERIVED(BoxCollider2D, Collider2D, size)

  Shape2D LocalShape(std::string& problem) const override;
};

}  // namespace engine

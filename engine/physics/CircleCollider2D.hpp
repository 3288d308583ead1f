#pragma once
// A 2D circle collider of `radius` about the collider's offset. Under a non-uniform scale the
// circle takes the larger of the x and y scales.
#include "engine/physics/Collider2D.hpp"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  ENGINE_REFLECT_DERIVED(CircleCollider2D, Collider2D, radius)

  Shape2D LocalShape(std::string& problem) const override;
};

}  // namespace engine

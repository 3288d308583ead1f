#pragma once
// A 2D polygon collider: a simple outline (`points`, either winding, convex or not) moved by the
// collider's offset. Concave or long outlines are split into convex pieces; the split is kept
// until the points or the offset change.
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/Collider2D.hpp"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<glm::vec2> points;
  ENGINE_REFLECT_DERIVED(PolygonCollider2D, Collider2D, points)

  Shape2D LocalShape(std::string& problem) const override;

 private:
  mutable std::vector<glm::vec2> splitPoints_;
  mutable glm::vec2 splitOffset_{0.0f};
  mutable Shape2D split_;
  mutable std::string splitProblem_;
  mutable bool splitDone_ = false;
};

}  // namespace engine

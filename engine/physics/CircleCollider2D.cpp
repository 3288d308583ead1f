/*
 * Validates the circle before building it. Values that are not finite are refused first, then a
 * zero or negative radius, with an empty shape.
 */
#include "engine/physics/CircleCollider2D.hpp"

#include <cmath>

namespace engine {

Shape2D CircleCollider2D::LocalShape(std::string& problem) const {
  if (!std::isfinite(radius) || !std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    problem = "its radius or offset is not finite";
    return {};
  }
  if (!(radius > 0.0f)) {
    problem = "it has zero size";
    return {};
  }
  return Shape2D::Circle(offset, radius);
}

}  // namespace engine

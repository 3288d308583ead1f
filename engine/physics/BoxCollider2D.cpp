/*
 * Validates the box before building it. Values that are not finite are refused first, then zero or
 * negative sizes, each with an empty shape.
 */
#include "engine/physics/BoxCollider2D.hpp"

#include <cmath>

namespace engine {

Shape2D BoxCollider2D::LocalShape(std::string& problem) const {
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(offset.x) ||
      !std::isfinite(offset.y)) {
    problem = "its size or offset is not finite";
    return {};
  }
  if (!(size.x > 0.0f && size.y > 0.0f)) {
    problem = "it has zero size";
    return {};
  }
  return Shape2D::Box(offset, size);
}

}  // namespace engine

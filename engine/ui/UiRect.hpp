#pragma once
// An axis-aligned rectangle of the widget layout, and the 2D affine maps between layout spaces.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/PortableMath.hpp"

namespace engine {

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  bool Empty() const { return max.x <= min.x || max.y <= min.y; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  UiRect Intersect(const UiRect& other) const {
    return {glm::max(min, other.min), glm::max(glm::max(min, other.min), glm::min(max, other.max))};
  }
  // The bounding box of this rectangle mapped by an affine transform.
  UiRect Transformed(const glm::mat3& m) const {
    glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    UiRect out{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (glm::vec2 c : corners) {
      glm::vec2 p = glm::vec2(m * glm::vec3(c, 1.0f));
      out.min = glm::min(out.min, p);
      out.max = glm::max(out.max, p);
    }
    return out;
  }
};

// 2D affine helpers (column vectors, homogeneous third coordinate).
inline glm::mat3 Translation2D(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}
inline glm::mat3 RotationScale2D(float radians, glm::vec2 scale) {
  float c = math::Cos(radians), s = math::Sin(radians);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
  return m;
}
inline glm::vec2 Apply2D(const glm::mat3& m, glm::vec2 p) {
  return glm::vec2(m * glm::vec3(p, 1.0f));
}

}  // namespace engine

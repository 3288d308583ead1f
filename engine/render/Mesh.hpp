#pragma once
// Triangle geometry in its own local space. Front faces wind clockwise as the camera sees them.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.hpp"

namespace engine {

struct Mesh {
  std::vector<glm::vec3> vertices;
  std::vector<Color> colors;             // one per vertex, or empty for white
  std::vector<glm::vec2> uv;             // one per vertex, or empty for (0, 0)
  std::vector<std::uint32_t> triangles;  // three vertex indices per triangle
};

}  // namespace engine

#pragma once
// One corner of a drawn polygon.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.hpp"

namespace engine {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  Color color{};
};

}  // namespace engine

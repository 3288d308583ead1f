#pragma once
// A frame as the SDL2 peers take it: batches of textured, coloured screen-space triangles over a
// background.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Color.hpp"
#include "engine/render/Texture.hpp"

namespace bench {

struct PeerVertex {
  glm::vec2 position;   // pixels, y up
  glm::vec2 uv;         // 0..1 of the texture, v along its rows from the first
  engine::Color color;  // straight alpha
};

struct PeerBatch {
  int texture = -1;  // index into the textures, -1 for none
  std::vector<PeerVertex> vertices;
  std::vector<int> indices;  // three per triangle
};

struct PeerGeometry {
  int width = 0;
  int height = 0;
  engine::Color background{};
  std::vector<const engine::Texture*> textures;
  std::vector<PeerBatch> batches;
};

}  // namespace bench

#pragma once
// A material: a colour and an optional texture. Loaded from "Materials/<name>" JSON assets:
//   { "color": "#ff6b6bff", "texture": "@Sprites/Drawing/Brush" }
#include <glm/glm.hpp>
#include <memory>

#include "engine/assets/Resources.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class Material : public Asset {
 public:
  glm::vec4 color{1.0f};
  std::shared_ptr<const Texture> texture;
};

// A render texture described by an asset ({"width": 128, "height": 128}); each load path is one target.
class RenderTextureAsset : public Asset {
 public:
  RenderTexture texture;
};

}  // namespace engine

#pragma once
// Draws a sprite at its object's placement, tinted, in its sorting order.
#include <glm/glm.hpp>
#include <memory>

#include "engine/assets/Reflect.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/SpriteAsset.hpp"

namespace engine {

class SpriteRenderer : public Drawable {
 public:
  std::shared_ptr<SpriteAsset> sprite;
  glm::vec4 color{1.0f};
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  ENGINE_REFLECT(SpriteRenderer, sprite, color, sortingOrder, flipX, flipY)

  void Draw(DrawList& list, const CameraParams& camera) override;
};

}  // namespace engine

/*
 * Queues a sprite with its object's layer and world matrix, or nothing while the asset or its
 * texture is missing.
 */
#include "engine/render/SpriteRenderer.hpp"

namespace engine {

void SpriteRenderer::Draw(DrawList& list, const CameraParams&) {
  if (!sprite || !sprite->sprite.GetTexture()) return;
  DrawOptions options;
  options.sortingOrder = sortingOrder;
  options.layer = GetObject()->layer;
  list.AddSprite(sprite->sprite, GetTransform().WorldMatrix(), ToColor(color), flipX, flipY, options);
}

}  // namespace engine

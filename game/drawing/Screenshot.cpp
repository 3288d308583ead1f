/*
 * Points the camera at a temporary render target, reads the pixels back and shows them as a sprite
 * on img. The camera parameters of the shot are kept, so SnapshotPoint can map world points onto
 * that picture after the camera has moved; it needs an earlier Snap.
 */
#include "game/drawing/Screenshot.hpp"

#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture.hpp"

namespace game {

engine::Image* Screenshot::Img() {
  Snap();
  return img.Get();
}

void Screenshot::Snap() {
  if (!cam || width <= 0 || height <= 0) return;
  auto target = std::make_shared<engine::RenderTextureAsset>();
  target->texture.Resize(width, height);
  // Kept so that the camera can go back to its former target once the pixels are read.
  auto previous = cam->targetTexture;
  cam->targetTexture = target;
  shotParams_ = cam->Params();
  cam->Render();
  auto texture = std::make_shared<engine::Texture>(target->texture.ReadTexture({0, 0, width, height}));
  // Snapshots are opaque pictures (no alpha channel).
  for (auto& p : texture->Pixels()) p.a = 255;
  cam->targetTexture = previous;
  texture->Apply();
  auto sprite = std::make_shared<engine::SpriteAsset>();
  sprite->sprite = engine::Sprite::FromTexture(std::move(texture), {0.0f, 0.0f});
  if (img) img->sprite = sprite;
}

glm::vec2 Screenshot::SnapshotPoint(const glm::vec3& world) const {
  return glm::vec2(shotParams_.WorldToScreen(world, {width, height}));
}

}  // namespace game

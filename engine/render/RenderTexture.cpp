/*
 * Holds premultiplied packed pixels in one row-major array, bottom row first. Clear premultiplies
 * on the way in, and pixel reads undo it through GetPixel32, on which ReadPixels, ReadTexture and
 * SavePng are built.
 */
#include "engine/render/RenderTexture.hpp"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height) {
  Resize(width, height);
}

void RenderTexture::Resize(int width, int height) {
  width_ = std::clamp(width, 0, Texture::MAX_SIZE);
  height_ = std::clamp(height, 0, Texture::MAX_SIZE);
  // One zero side empties the whole texture, so a size of 0 by 50 becomes 0 by 0.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  // Resizing discards the old picture: all pixels become zero, even at an unchanged size.
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0u);
}

void RenderTexture::Clear(const Color& color) {
  std::fill(pixels_.begin(), pixels_.end(), PremultiplyPacked(ToColor32(color)));
}

Color32 RenderTexture::GetPixel32(int x, int y) const {
  // Reads outside the texture give the default colour, so a rectangle may hang over the edge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return UnpremultiplyPacked(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

Texture RenderTexture::ReadTexture(const RectInt& rect) const {
  Texture texture(rect.width, rect.height);
  ReadPixels(rect, texture, 0, 0);
  texture.Apply();
  return texture;
}

std::vector<Color> RenderTexture::ReadPixelsFloat(const RectInt& rect) const {
  std::vector<Color> out;
  if (rect.width <= 0 || rect.height <= 0) return out;
  // Widened before multiplying, so a large rectangle doesn't overflow int.
  out.reserve(static_cast<std::size_t>(rect.width) * rect.height);
  for (int y = 0; y < rect.height; ++y)
    for (int x = 0; x < rect.width; ++x) out.push_back(GetPixel(rect.x + x, rect.y + y));
  return out;
}

void RenderTexture::ReadPixels(const RectInt& rect, Texture& destination, int destX, int destY) const {
  for (int y = 0; y < rect.height; ++y)
    for (int x = 0; x < rect.width; ++x)
      destination.SetPixel32(destX + x, destY + y, GetPixel32(rect.x + x, rect.y + y));
}

bool RenderTexture::SavePng(const std::string& path) const {
  return ReadTexture({0, 0, width_, height_}).SavePng(path);
}

}  // namespace engine

#pragma once
// A colour target of a fixed size that the renderer draws into; row 0 is the bottom row.
//
// Pixels are stored premultiplied (RGBA8, R in the lowest byte of each 32-bit word). Read-backs
// convert to straight alpha, so an opaque pixel reads back exactly as drawn and an 8-bit 255 reads
// back as exactly 1.0f.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Color.hpp"
#include "engine/render/Rect.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class RenderTexture {
 public:
  RenderTexture() = default;
  RenderTexture(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Sizes are clamped to 0..Texture::MAX_SIZE; the contents become transparent black.
  void Resize(int width, int height);
  void Clear(const Color& color);

  std::span<std::uint32_t> Pixels() { return pixels_; }
  std::span<const std::uint32_t> Pixels() const { return pixels_; }
  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

  // Straight-alpha reads of one pixel; outside the target reads transparent black.
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }

  // Read-backs of a rectangle, bottom row first; the parts of the rectangle outside the target read
  // as transparent black.
  Texture ReadTexture(const RectInt& rect) const;
  std::vector<Color> ReadPixelsFloat(const RectInt& rect) const;
  // Copies the rectangle into a texture at (destX, destY), skipping what falls outside either; the
  // destination still needs Apply() before it is drawn.
  void ReadPixels(const RectInt& rect, Texture& destination, int destX, int destY) const;

  bool SavePng(const std::string& path) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace engine

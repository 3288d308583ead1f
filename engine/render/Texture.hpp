#pragma once
// A CPU-side RGBA8 image with straight alpha; row 0 is the bottom row.
//
// The renderer does not sample the pixels directly but a derived copy built by Apply(): premultiplied
// alpha, with a one-texel border that repeats the edge (clamp to edge). Edits through SetPixel or
// Pixels() reach the screen only after Apply(). Constructing, resizing and loading apply at once.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.hpp"

namespace engine {

class Texture {
 public:
  static constexpr int MAX_SIZE = 16384;
  // The largest image a file may declare: four times the largest picture of the game (1024 x 1024)
  // and at most 4096 on a side. Larger ones are refused before any pixel is decoded.
  static constexpr int MAX_DECODED_SIDE = 4096;
  static constexpr std::int64_t MAX_DECODED_PIXELS = 4 * 1024 * 1024;

  Texture() = default;
  Texture(int width, int height, Color32 fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Reads clamp the coordinates to the edge; an 8-bit 255 reads back as exactly 1.0f.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  // Writes outside the image are ignored.
  void SetPixel(int x, int y, const Color& color);
  void SetPixel32(int x, int y, Color32 color);
  std::span<const Color32> Pixels() const { return pixels_; }
  std::span<Color32> Pixels() { return pixels_; }

  // Replaces the contents with an image of the size filled with one colour (sizes are clamped to
  // 0..MAX_SIZE), and applies it.
  void Resize(int width, int height, Color32 fill = {});

  // Rebuilds the sampling copy from the pixels and advances Version().
  void Apply();
  std::uint64_t Version() const { return version_; }

  // PNG through stb_image, within the size limits above. On failure the texture is left unchanged
  // and the reason is logged.
  bool LoadPng(const std::string& path);
  bool LoadPngFromMemory(std::span<const std::uint8_t> bytes, std::string_view name = "memory");
  bool SavePng(const std::string& path) const;
  std::vector<std::uint8_t> EncodePng() const;

  // The sampling copy: (Width() + 2) x (Height() + 1) entries. Entry (x, y) holds the padded
  // premultiplied texel (x, y) in its low 32 bits and texel (x, y + 1) in its high 32 bits, so one
  // 16-byte load fetches the 2 x 2 block of a bilinear sample. Padded texel (x, y) is texel
  // (x - 1, y - 1) clamped to the image. Bytes are R, G, B, A in memory order.
  const std::uint64_t* SampleTexels() const { return sample_.data(); }
  int SampleStride() const { return width_ + 2; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
  std::vector<std::uint64_t> sample_;
  std::uint64_t version_ = 0;
};

// Premultiplies one straight RGBA8 colour, rounding to nearest; opaque colours are unchanged.
std::uint32_t PremultiplyPacked(Color32 color);
// Back to straight alpha; a zero alpha gives transparent black.
Color32 UnpremultiplyPacked(std::uint32_t packed);

}  // namespace engine

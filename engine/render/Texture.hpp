#pragma once
// A CPU-side RGBA8 image; row 0 is the bottom row.
//
// A texture keeps one copy of its texels, the one the renderer samples: premultiplied alpha, four
// bytes per texel, with a one-texel border that repeats the edge (clamp to edge). Edits (SetPixel,
// Pixels()) go to a straight-alpha working copy that Apply() turns into the sampled texels and then
// lets go of; they reach the screen only after Apply(). Constructing, resizing and loading apply at
// once. Reads outside an edit unpremultiply the sampled texels: opaque texels (and white at any
// alpha) read back exactly, other translucent ones to within rounding, and a fully transparent
// texel reads back as transparent black.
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
  // The largest PNG file LoadPng reads.
  static constexpr std::int64_t MAX_FILE_BYTES = 16 * 1024 * 1024;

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
  // The working copy for edits, made from the texels when there is none.
  std::span<Color32> Pixels();
  // A straight-alpha copy of the image, rows bottom first.
  std::vector<Color32> StraightPixels() const;
  // Whether edits are waiting for Apply() (and the working copy is held).
  bool Editing() const { return !pixels_.empty(); }

  // Replaces the contents with an image of the size filled with one colour (sizes are clamped to
  // 0..MAX_SIZE), and applies it.
  void Resize(int width, int height, Color32 fill = {});

  // Turns pending edits into the sampled texels, lets go of the working copy and advances Version(),
  // which names the contents: no two contents of any textures share one.
  void Apply();
  std::uint64_t Version() const { return version_; }

  // PNG through stb_image, within the size limits above. On failure the texture is left unchanged
  // and the reason is logged.
  bool LoadPng(const std::string& path);
  bool LoadPngFromMemory(std::span<const std::uint8_t> bytes, std::string_view name = "memory");
  bool SavePng(const std::string& path) const;
  std::vector<std::uint8_t> EncodePng() const;
  // A baseline JPEG (alpha dropped), quality 1..100.
  std::vector<std::uint8_t> EncodeJpeg(int quality) const;

  // The sampled texels: (Width() + 2) x (Height() + 2) premultiplied texels, where padded texel
  // (x, y) is texel (x - 1, y - 1) clamped to the image. Bytes are R, G, B, A in memory order.
  const std::uint32_t* SampleTexels() const { return texels_.data(); }
  int SampleStride() const { return width_ + 2; }

  // The texels of row y (0..Height()-1) that are not fully transparent lie in columns
  // first..last; last < first when the row is empty. Measured by Apply().
  struct RowSpan {
    std::int32_t first = 0, last = -1;
  };
  RowSpan VisibleSpan(int y) const { return spans_[static_cast<std::size_t>(y)]; }
  // The same for bands of VISIBLE_BAND_ROWS rows (the last may be shorter): band b covers rows
  // b * VISIBLE_BAND_ROWS on, as first and last column pairs. Lets the renderer skip whole groups
  // of samples that read only transparent texels without reading them. Null when every band is
  // visible from edge to edge (nothing to skip, nothing to check).
  static constexpr int VISIBLE_BAND_SHIFT = 3;
  static constexpr int VISIBLE_BAND_ROWS = 1 << VISIBLE_BAND_SHIFT;
  const std::int32_t* VisibleBands() const { return allVisible_ ? nullptr : bands_.data(); }

 private:
  // Builds the sampled texels and row spans from RGBA bytes, image rows top first or bottom first.
  void Adopt(const std::uint8_t* rgba, int width, int height, bool topFirst);

  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
  std::vector<std::uint32_t> texels_;
  std::vector<RowSpan> spans_;
  std::vector<std::int32_t> bands_;
  bool allVisible_ = false;
  std::uint64_t version_ = 0;
};

// Premultiplies one straight RGBA8 colour, rounding to nearest; opaque colours are unchanged.
std::uint32_t PremultiplyPacked(Color32 color);
// Back to straight alpha; a zero alpha gives transparent black.
Color32 UnpremultiplyPacked(std::uint32_t packed);

}  // namespace engine

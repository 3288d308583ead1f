#pragma once
// The benchmark scene drawn with pixman: one OVER composite per sprite through its affine
// transform with bilinear filtering, one per glyph, triangles for the lines.
#include <cstdint>
#include <vector>

#include <pixman.h>

#include "BenchScene.hpp"

namespace bench {

class PixmanPeer {
 public:
  explicit PixmanPeer(const BenchScene& scene);
  ~PixmanPeer();
  PixmanPeer(const PixmanPeer&) = delete;
  PixmanPeer& operator=(const PixmanPeer&) = delete;

  void Frame();
  // Bottom row first, premultiplied RGBA.
  const std::vector<std::uint32_t>& Pixels() const { return bits_; }

 private:
  struct SpriteJob {
    pixman_image_t* source;
    pixman_image_t* mask;
    pixman_transform_t transform;
    int x, y, width, height;
  };
  struct GlyphJob {
    pixman_image_t* colour;
    pixman_image_t* page;
    int maskX, maskY, x, y, width, height;
  };
  struct LineJob {
    pixman_image_t* colour;
    std::vector<pixman_triangle_t> triangles;
  };

  pixman_image_t* Wrap(const engine::Texture& texture);

  std::vector<std::uint32_t> bits_;
  pixman_image_t* target_ = nullptr;
  pixman_color_t background_{};
  std::vector<std::vector<std::uint32_t>> storage_;
  std::vector<pixman_image_t*> images_;
  std::vector<SpriteJob> sprites_;
  std::vector<GlyphJob> glyphs_;
  std::vector<LineJob> lines_;
};

}  // namespace bench

#pragma once
// The benchmark scene drawn with pixman as its experts set it up: a8r8g8b8 images (the format of
// its bilinear affine fast paths), one image per sprite whose transform is set once, one OVER
// composite per sprite with bilinear filtering, a8 glyph masks, triangles for the lines. pixman
// draws on one thread.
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
  std::vector<std::uint32_t> Pixels() const;

 private:
  struct SpriteJob {
    pixman_image_t* source;
    pixman_image_t* mask;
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

  void Store(const engine::Texture& texture);
  pixman_image_t* Wrap(std::vector<std::uint32_t>& pixels, int width, int height,
                       const pixman_transform_t* transform);
  pixman_image_t* GlyphMask(const engine::Texture& page);

  std::vector<std::uint32_t> bits_;
  pixman_image_t* target_ = nullptr;
  pixman_color_t background_{};
  std::vector<std::vector<std::uint32_t>> storage_;
  std::vector<std::vector<std::uint8_t>> masks_;
  std::vector<pixman_image_t*> images_;
  std::vector<SpriteJob> sprites_;
  std::vector<GlyphJob> glyphs_;
  std::vector<LineJob> lines_;
};

}  // namespace bench

/*
 * Draws a BenchScene into a memory buffer with pixman. The constructor converts everything once:
 * textures become premultiplied pixel arrays, and sprites, lines and glyphs become job lists.
 * Frame clears the buffer and replays those lists in order, so it can run repeatedly, and Pixels
 * copies the result out in the scene's byte order. The bitmap images point into storage_, masks_
 * and bits_ without owning them, so those buffers have to outlive the images.
 */
#include "PixmanPeer.hpp"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

// Premultiplied, 16 bits per channel.
pixman_color_t ToPixman(const engine::Color& c) {
  // Clamping keeps the cast in range: 0.5 becomes 32767.5 and rounds to 32768, and anything above
  // 1 becomes 65535.
  const auto channel = [](float v) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
  };
  return {channel(c.r * c.a), channel(c.g * c.a), channel(c.b * c.a), channel(c.a)};
}

pixman_fixed_t Fixed(float v) {
  return pixman_double_to_fixed(static_cast<double>(v));
}

// Our RGBA byte order (R lowest) to pixman's a8r8g8b8 (B lowest) and back: R and B swap.
std::uint32_t SwapRedBlue(std::uint32_t p) {
  // Its own inverse, so it serves both directions: 0xFF112233 becomes 0xFF332211.
  return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
}

}  // namespace

PixmanPeer::PixmanPeer(const BenchScene& scene) : bits_(static_cast<std::size_t>(WIDTH) * HEIGHT) {
  // Rows are kept bottom-up, as in the scene: pixman does not mind which way y runs. a8r8g8b8 is
  // the format pixman's bilinear affine fast paths are written for.
  target_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, WIDTH, HEIGHT, bits_.data(), WIDTH * 4);
  background_ = ToPixman(scene.background);
  // storage_ takes the order of scene.textures, so a sprite's texture index fits both. It has to
  // be filled before Wrap takes pointers into it.
  for (const auto& t : scene.textures) Store(*t);
  for (const PlacedSprite& p : scene.placed) {
    SpriteJob job{};
    job.mask = nullptr;
    // Only the tint's alpha is carried over, which suffices because the scenes tint with white.
    // Opaque sprites keep a null mask and skip that multiplication.
    if (p.tint.a < 1.0f) {
      const pixman_color_t alpha = ToPixman({1.0f, 1.0f, 1.0f, p.tint.a});
      job.mask = pixman_image_create_solid_fill(&alpha);
      images_.push_back(job.mask);
    }
    // Target pixel to texel: undo the rotation and scale about the sprite's centre.
    const double c = std::cos(p.angle) / p.scale, s = std::sin(p.angle) / p.scale;
    pixman_f_transform_t f{};
    f.m[0][0] = c;
    f.m[0][1] = s;
    const engine::Texture& texture = *scene.textures[static_cast<std::size_t>(p.texture)];
    const double cx = texture.Width() * 0.5, cy = texture.Height() * 0.5;
    f.m[0][2] = cx - c * p.centre.x - s * p.centre.y;
    f.m[1][0] = -s;
    f.m[1][1] = c;
    f.m[1][2] = cy + s * p.centre.x - c * p.centre.y;
    f.m[2][2] = 1.0;
    pixman_transform_t transform;
    pixman_transform_from_pixman_f_transform(&transform, &f);
    // Each sprite gets its own image over the shared texels, so its transform is set once here.
    job.source =
        Wrap(storage_[static_cast<std::size_t>(p.texture)], texture.Width(), texture.Height(), &transform);
    // Bounding box of the rotated corners, rounded outwards and clipped to the target: x from
    // -12.3 to 300.2 gives job.x = 0 and a width of 301.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const ScreenVertex& v : p.corners) {
      x0 = std::min(x0, v.position.x);
      y0 = std::min(y0, v.position.y);
      x1 = std::max(x1, v.position.x);
      y1 = std::max(y1, v.position.y);
    }
    job.x = std::max(0, static_cast<int>(std::floor(x0)));
    job.y = std::max(0, static_cast<int>(std::floor(y0)));
    job.width = std::min(WIDTH, static_cast<int>(std::ceil(x1))) - job.x;
    job.height = std::min(HEIGHT, static_cast<int>(std::ceil(y1))) - job.y;
    sprites_.push_back(job);
  }
  for (const Line& line : scene.lines) {
    LineJob job;
    const pixman_color_t colour = ToPixman(line.style.color);
    job.colour = pixman_image_create_solid_fill(&colour);
    images_.push_back(job.colour);
    // The list is flat, three points per triangle; the bound copes with an empty list.
    for (std::size_t i = 0; i + 2 < line.triangles.size(); i += 3) {
      const glm::vec2 *a = &line.triangles[i], *b = &line.triangles[i + 1], *d = &line.triangles[i + 2];
      job.triangles.push_back(
          {{Fixed(a->x), Fixed(a->y)}, {Fixed(b->x), Fixed(b->y)}, {Fixed(d->x), Fixed(d->y)}});
    }
    lines_.push_back(std::move(job));
  }
  for (const TextBlock& text : scene.texts) {
    pixman_image_t* page = GlyphMask(*text.page);
    const pixman_color_t colour = ToPixman(text.color);
    pixman_image_t* fill = pixman_image_create_solid_fill(&colour);
    images_.push_back(fill);
    // Glyphs are copied one texel per pixel, without a transform. uv is rounded to the nearest
    // texel because the product may fall just short of a whole number.
    const float pw = static_cast<float>(text.page->Width()), ph = static_cast<float>(text.page->Height());
    for (const engine::GlyphQuad& q : text.layout.quads)
      glyphs_.push_back({fill, page, static_cast<int>(std::lround(q.uv.x * pw)),
                         static_cast<int>(std::lround(q.uv.y * ph)), static_cast<int>(q.rect.x),
                         static_cast<int>(q.rect.y), static_cast<int>(q.rect.width),
                         static_cast<int>(q.rect.height)});
  }
}

PixmanPeer::~PixmanPeer() {
  // images_ holds one reference to each image, and the jobs merely borrow them. The pixel vectors
  // are destroyed after this body, so they outlive the images.
  for (pixman_image_t* image : images_) pixman_image_unref(image);
  pixman_image_unref(target_);
}

void PixmanPeer::Store(const engine::Texture& texture) {
  std::vector<std::uint32_t> pixels;
  // Premultiplied because OVER expects it, and so that bilinear filtering doesn't bleed colour
  // from transparent texels.
  for (const engine::Color32& c : texture.StraightPixels())
    pixels.push_back(SwapRedBlue(engine::PremultiplyPacked(c)));
  storage_.push_back(std::move(pixels));
}

pixman_image_t* PixmanPeer::Wrap(std::vector<std::uint32_t>& pixels, int width, int height,
                                 const pixman_transform_t* transform) {
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
  pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // Samples outside the texture are transparent, so the corners of a sprite's bounding box leave
  // the target unchanged.
  pixman_image_set_repeat(image, PIXMAN_REPEAT_NONE);
  pixman_image_set_transform(image, transform);
  images_.push_back(image);
  return image;
}

pixman_image_t* PixmanPeer::GlyphMask(const engine::Texture& page) {
  // a8 rows are padded to four bytes.
  const int stride = (page.Width() + 3) & ~3;
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(stride) * page.Height());
  const std::vector<engine::Color32> pixels = page.StraightPixels();
  for (int y = 0; y < page.Height(); ++y)
    for (int x = 0; x < page.Width(); ++x)
      alpha[static_cast<std::size_t>(y) * stride + x] =
          pixels[static_cast<std::size_t>(y) * page.Width() + x].a;
  // Moving a vector keeps its heap buffer, so the pointer taken from masks_.back() stays valid
  // when masks_ grows later.
  masks_.push_back(std::move(alpha));
  pixman_image_t* image = pixman_image_create_bits(
      PIXMAN_a8, page.Width(), page.Height(), reinterpret_cast<std::uint32_t*>(masks_.back().data()), stride);
  images_.push_back(image);
  return image;
}

void PixmanPeer::Frame() {
  const pixman_rectangle16_t all{0, 0, WIDTH, HEIGHT};
  // SRC overwrites the previous frame instead of blending with it.
  pixman_image_fill_rectangles(PIXMAN_OP_SRC, target_, &background_, 1, &all);
  // Source and target offsets are equal because the transform expects target coordinates.
  for (const SpriteJob& job : sprites_)
    pixman_image_composite32(PIXMAN_OP_OVER, job.source, job.mask, target_, job.x, job.y, 0, 0, job.x, job.y,
                             job.width, job.height);
  // One call per line gathers its triangles in a single a8 mask, so a translucent line is blended
  // once, not once per triangle.
  for (const LineJob& job : lines_)
    pixman_composite_triangles(PIXMAN_OP_OVER, job.colour, target_, PIXMAN_a8, 0, 0, 0, 0,
                               static_cast<int>(job.triangles.size()), job.triangles.data());
  for (const GlyphJob& g : glyphs_)
    pixman_image_composite32(PIXMAN_OP_OVER, g.colour, g.page, target_, 0, 0, g.maskX, g.maskY, g.x, g.y,
                             g.width, g.height);
}

std::vector<std::uint32_t> PixmanPeer::Pixels() const {
  std::vector<std::uint32_t> out(bits_.size());
  std::transform(bits_.begin(), bits_.end(), out.begin(), SwapRedBlue);
  return out;
}

}  // namespace bench

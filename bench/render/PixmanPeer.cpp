#include "PixmanPeer.hpp"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

// Premultiplied, 16 bits per channel.
pixman_color_t ToPixman(const engine::Color& c) {
  const auto channel = [](float v) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
  };
  return {channel(c.r * c.a), channel(c.g * c.a), channel(c.b * c.a), channel(c.a)};
}

pixman_fixed_t Fixed(float v) {
  return pixman_double_to_fixed(static_cast<double>(v));
}

}  // namespace

PixmanPeer::PixmanPeer(const BenchScene& scene) : bits_(static_cast<std::size_t>(WIDTH) * HEIGHT) {
  // Rows are kept bottom-up, as in the scene: pixman does not mind which way y runs.
  target_ = pixman_image_create_bits(PIXMAN_a8b8g8r8, WIDTH, HEIGHT, bits_.data(), WIDTH * 4);
  background_ = ToPixman(scene.background);
  std::vector<pixman_image_t*> textures;
  for (const auto& t : scene.textures) textures.push_back(Wrap(*t));
  for (const PlacedSprite& p : scene.placed) {
    SpriteJob job{};
    job.source = textures[static_cast<std::size_t>(p.texture)];
    job.mask = nullptr;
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
    f.m[0][2] = 128.0 - c * p.centre.x - s * p.centre.y;
    f.m[1][0] = -s;
    f.m[1][1] = c;
    f.m[1][2] = 128.0 + s * p.centre.x - c * p.centre.y;
    f.m[2][2] = 1.0;
    pixman_transform_from_pixman_f_transform(&job.transform, &f);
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
    for (std::size_t i = 0; i + 2 < line.triangles.size(); i += 3) {
      const glm::vec2 *a = &line.triangles[i], *b = &line.triangles[i + 1], *d = &line.triangles[i + 2];
      job.triangles.push_back(
          {{Fixed(a->x), Fixed(a->y)}, {Fixed(b->x), Fixed(b->y)}, {Fixed(d->x), Fixed(d->y)}});
    }
    lines_.push_back(std::move(job));
  }
  for (const TextBlock& text : scene.texts) {
    pixman_image_t* page = Wrap(*text.page);
    const pixman_color_t colour = ToPixman(text.color);
    pixman_image_t* fill = pixman_image_create_solid_fill(&colour);
    images_.push_back(fill);
    const float pw = static_cast<float>(text.page->Width()), ph = static_cast<float>(text.page->Height());
    for (const engine::GlyphQuad& q : text.layout.quads)
      glyphs_.push_back({fill, page, static_cast<int>(std::lround(q.uv.x * pw)),
                         static_cast<int>(std::lround(q.uv.y * ph)), static_cast<int>(q.rect.x),
                         static_cast<int>(q.rect.y), static_cast<int>(q.rect.width),
                         static_cast<int>(q.rect.height)});
  }
}

PixmanPeer::~PixmanPeer() {
  for (pixman_image_t* image : images_) pixman_image_unref(image);
  pixman_image_unref(target_);
}

pixman_image_t* PixmanPeer::Wrap(const engine::Texture& texture) {
  std::vector<std::uint32_t> pixels;
  for (const engine::Color32& c : texture.Pixels()) pixels.push_back(engine::PremultiplyPacked(c));
  storage_.push_back(std::move(pixels));
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8b8g8r8, texture.Width(), texture.Height(),
                                                   storage_.back().data(), texture.Width() * 4);
  pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(image, PIXMAN_REPEAT_NONE);
  images_.push_back(image);
  return image;
}

void PixmanPeer::Frame() {
  const pixman_rectangle16_t all{0, 0, WIDTH, HEIGHT};
  pixman_image_fill_rectangles(PIXMAN_OP_SRC, target_, &background_, 1, &all);
  for (const SpriteJob& job : sprites_) {
    pixman_image_set_transform(job.source, &job.transform);
    pixman_image_composite32(PIXMAN_OP_OVER, job.source, job.mask, target_, job.x, job.y, 0, 0, job.x, job.y,
                             job.width, job.height);
  }
  for (const LineJob& job : lines_)
    pixman_composite_triangles(PIXMAN_OP_OVER, job.colour, target_, PIXMAN_a8, 0, 0, 0, 0,
                               static_cast<int>(job.triangles.size()), job.triangles.data());
  for (const GlyphJob& g : glyphs_)
    pixman_image_composite32(PIXMAN_OP_OVER, g.colour, g.page, target_, 0, 0, g.maskX, g.maskY, g.x, g.y,
                             g.width, g.height);
}

}  // namespace bench

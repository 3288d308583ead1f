/*
 * Builds the two test scenes in memory, each in two forms that describe the same picture. The
 * constructor generates textures, scatters sprites from a fixed random seed, then adds text and
 * zigzag lines; the translucent kind branches off early and has sprites alone. Positions are
 * worked out in pixels with y up and divided by PIXELS_PER_UNIT for the world. Fill rebuilds the
 * draw lists from the stored data, while peers read the precomputed corners, quads and triangles,
 * so both forms must change together.
 */
#include "BenchScene.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include <glm/ext/matrix_transform.hpp>

namespace bench {
namespace {

using engine::Color;
using engine::Color32;

// Eases from 0 at edge0 to 1 at edge1, which must differ. The edges may run downwards: with 10 and
// -6, as for the shadow, x = 2 gives t = 0.5 and a result of 0.5.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Rough signed distance (pixels, negative inside) of the four sticker shapes around the centre.
float Shape(int kind, float x, float y) {
  switch (kind) {
    case 0:
      return std::hypot(x, y) - 104.0f;
    // Rounded square: half side 80 plus a corner radius of 26. At (106, 0), qx is 26 and qy is
    // -80, so the result is 26 + 0 - 26 = 0, on the edge.
    case 1: {
      const float qx = std::abs(x) - 80.0f, qy = std::abs(y) - 80.0f;
      return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - 26.0f;
    }
    // Five lobes: the outline's radius swings between 74 and 110.
    case 2: {
      const float angle = std::atan2(y, x);
      return std::hypot(x, y) - (92.0f + 18.0f * std::cos(5.0f * angle));
    }
    default:
      return std::hypot(x / 1.15f, y / 0.85f) - 92.0f;
  }
}

std::shared_ptr<engine::Texture> Sticker(int kind, Color32 top, Color32 bottom) {
  constexpr int SIZE = 256;
  auto t = std::make_shared<engine::Texture>(SIZE, SIZE);
  for (int py = 0; py < SIZE; ++py)
    for (int px = 0; px < SIZE; ++px) {
      const float x = static_cast<float>(px) + 0.5f - 128.0f, y = static_cast<float>(py) + 0.5f - 128.0f;
      const float d = Shape(kind, x, y);
      // The shadow is the same shape moved 7 right and 9 down, fading from 0.35 at 6 pixels inside
      // its outline to 0 at 10 outside.
      const float shadow = 0.35f * Smooth(10.0f, -6.0f, Shape(kind, x - 7.0f, y + 9.0f));
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      // Colour begins 10 pixels inside the outline and is full at 11. Where body is 0 the channels
      // below stay at 255, which leaves the white border.
      const float body = std::clamp(-10.0f - d, 0.0f, 1.0f);
      const float g = static_cast<float>(py) / SIZE;
      const auto channel = [&](std::uint8_t a, std::uint8_t b) {
        return static_cast<float>(b) + (static_cast<float>(a) - static_cast<float>(b)) * g;
      };
      const float r = 255.0f + (channel(top.r, bottom.r) - 255.0f) * body;
      const float gg = 255.0f + (channel(top.g, bottom.g) - 255.0f) * body;
      const float b = 255.0f + (channel(top.b, bottom.b) - 255.0f) * body;
      // The sticker over its shadow (dark grey), straight alpha.
      const float alpha = cover + shadow * (1.0f - cover);
      // Straight alpha needs the sticker's share of the combined alpha. Cover 0.5 over shadow 0.35
      // gives alpha 0.675 and mix of about 0.74; an empty texel takes 0 to avoid 0 / 0.
      const float mix = alpha > 0.0f ? cover / alpha : 0.0f;
      const auto toByte = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      };
      t->SetPixel32(px, py,
                    {toByte(r * mix + 40.0f * (1.0f - mix)), toByte(gg * mix + 36.0f * (1.0f - mix)),
                     toByte(b * mix + 30.0f * (1.0f - mix)), toByte(alpha * 255.0f)});
    }
  t->Apply();
  return t;
}

// A soft two-colour pattern at alpha 0x80 in every texel.
std::shared_ptr<engine::Texture> Veil(Color32 a, Color32 b) {
  constexpr int SIZE = 128;
  auto t = std::make_shared<engine::Texture>(SIZE, SIZE);
  for (int py = 0; py < SIZE; ++py)
    for (int px = 0; px < SIZE; ++px) {
      // The product stays within -1..1, so m stays within 0..1 and no blended byte can overflow.
      const float m =
          0.5f + 0.5f * std::sin(static_cast<float>(px) * 0.11f) * std::cos(static_cast<float>(py) * 0.07f);
      const auto mix = [m](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(
            std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * m));
      };
      t->SetPixel32(px, py, {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 0x80});
    }
  t->Apply();
  return t;
}

// The corners of a sprite whose texture is 2 * half texels wide, as the peers draw them.
void Place(PlacedSprite& p, float half) {
  // Reads centre, angle and scale, so callers set those first.
  const glm::vec2 axisX(std::cos(p.angle) * half * p.scale, std::sin(p.angle) * half * p.scale);
  const glm::vec2 axisY(-axisX.y, axisX.x);
  const glm::vec2 offsets[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int k = 0; k < 4; ++k)
    p.corners[k] = {p.centre + axisX * offsets[k].x + axisY * offsets[k].y,
                    {(offsets[k].x + 1.0f) * 0.5f, (offsets[k].y + 1.0f) * 0.5f}};
}

}  // namespace

const char* SceneName(SceneKind kind) {
  return kind == SceneKind::OPAQUE ? "opaque" : "translucent";
}

BenchScene::BenchScene(SceneKind kind) {
  camera.projection = engine::ProjectionMode::ORTHOGRAPHIC;
  // Half the frame height in world units: 1920 / 100 / 2 = 9.6. With the camera at (5.4, 9.6),
  // world (0, 0) lands on the frame's bottom-left corner, as pixel (0, 0) does.
  camera.orthographicSize = HEIGHT / PIXELS_PER_UNIT / 2.0f;
  camera.world = glm::translate(
      glm::mat4(1.0f), glm::vec3(WIDTH / PIXELS_PER_UNIT / 2.0f, HEIGHT / PIXELS_PER_UNIT / 2.0f, -10.0f));
  camera.backgroundColor = background;
  // Leaving here keeps the font unloaded and texts and lines empty, so Fill's loops over them do
  // nothing.
  if (kind == SceneKind::TRANSLUCENT) {
    BuildTranslucent();
    return;
  }

  textures = {Sticker(0, {250, 120, 90, 255}, {230, 70, 80, 255}),
              Sticker(1, {90, 180, 240, 255}, {60, 110, 220, 255}),
              Sticker(2, {255, 220, 90, 255}, {250, 170, 40, 255}),
              Sticker(3, {140, 220, 130, 255}, {60, 170, 110, 255})};
  for (const auto& t : textures)
    sprites.push_back(engine::Sprite::FromTexture(t, {0.5f, 0.5f}, PIXELS_PER_UNIT));

  // About 40 rotated, scaled sprites whose rectangles add up to three screens.
  std::mt19937 random(2024);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  constexpr int COUNT = 40;
  // All sizes are drawn before any position because fit needs their total area. Adding or
  // reordering draws changes the whole layout.
  std::vector<float> sizes;
  for (int i = 0; i < COUNT; ++i) sizes.push_back(0.6f + 0.8f * unit(random));
  double area = 0.0;
  for (float s : sizes) area += double{s} * s * 256.0 * 256.0;
  // Area grows with the square of the scale, hence the root. If all 40 sizes were 1, area would be
  // 2621440 and fit about 1.54, for a total of 6220800 pixels.
  const float fit = static_cast<float>(std::sqrt(3.0 * WIDTH * HEIGHT / area));
  for (int i = 0; i < COUNT; ++i) {
    PlacedSprite p;
    p.texture = i % 4;
    p.scale = sizes[static_cast<std::size_t>(i)] * fit;
    // Only 0.7 of the half side is kept clear of the frame's edges, so sprites can hang over them
    // and a renderer has to clip.
    const float half = 128.0f * p.scale * 0.7f;
    // Braces evaluate left to right, so x always takes its random number before y.
    p.centre = {half + (WIDTH - 2.0f * half) * unit(random), half + (HEIGHT - 2.0f * half) * unit(random)};
    p.angle = 6.2831853f * unit(random);
    // The sprites with texture 3 are drawn at 70% opacity, so the tint path is exercised too.
    p.tint = i % 4 == 3 ? Color{1.0f, 1.0f, 1.0f, 0.7f} : Color{1.0f, 1.0f, 1.0f, 1.0f};
    Place(p, 128.0f);
    spriteAreaInScreens += double{p.scale} * p.scale * 256.0 * 256.0 / (double{WIDTH} * HEIGHT);
    placed.push_back(p);
  }

  font.Load(std::string(SCRAPBEAT_SOURCE_DIR) + "/assets/Fonts/Comfortaa-Bold.ttf");
  const auto addText = [&](const char* text, engine::Rect rect, float size, Color color,
                           engine::HorizontalAlign align) {
    engine::TextStyle style;
    style.fontSize = size;
    style.horizontal = align;
    TextBlock block;
    block.layout = engine::TextLayout::Layout(font, text, rect, style);
    block.color = color;
    for (const engine::GlyphQuad& q : block.layout.quads) {
      // A block stores one page, that of its last glyph, so the glyphs of a block have to share a
      // texture.
      block.page = q.texture;
      const glm::vec2 c[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (const glm::vec2& k : c)
        block.quads.push_back({{q.rect.x + k.x * q.rect.width, q.rect.y + k.y * q.rect.height},
                               {q.uv.x + k.x * q.uv.width, q.uv.y + k.y * q.uv.height}});
    }
    texts.push_back(std::move(block));
  };
  addText("Picnic Page 3", {60, 1680, 960, 180}, 110.0f, {0.35f, 0.2f, 0.45f, 1.0f},
          engine::HorizontalAlign::CENTER);
  addText(
      "Drag the stickers from the pencil case onto the page. Every sticker you place starts its own "
      "beat, so the music grows as the page fills. Finish the page to hear the whole song!",
      {80, 120, 920, 420}, 46.0f, {0.2f, 0.2f, 0.25f, 0.95f}, engine::HorizontalAlign::LEFT);

  const Color lineColours[3] = {
      {0.9f, 0.3f, 0.4f, 0.85f}, {0.2f, 0.5f, 0.9f, 0.85f}, {0.3f, 0.7f, 0.3f, 0.85f}};
  for (int l = 0; l < 3; ++l) {
    Line line;
    for (int k = 0; k < 10; ++k) {
      const float x = (90.0f + 100.0f * static_cast<float>(k)) / PIXELS_PER_UNIT;
      const float y =
          (500.0f + 420.0f * static_cast<float>(l) + (k % 2 ? 140.0f : -140.0f)) / PIXELS_PER_UNIT;
      line.points.push_back({x, y, 0.0f});
    }
    line.style.startWidth = 0.45f;
    line.style.endWidth = 0.25f;
    line.style.color = lineColours[l];
    // Peers get the same tessellation, scaled to pixels; Fill passes on the points and style
    // instead.
    std::vector<engine::Vertex> triangles;
    engine::PolylineBuilder::Build(line.points, line.style, triangles);
    for (const engine::Vertex& v : triangles)
      line.triangles.push_back({v.position.x * PIXELS_PER_UNIT, v.position.y * PIXELS_PER_UNIT});
    lines.push_back(std::move(line));
  }
}

void BenchScene::BuildTranslucent() {
  textures = {Veil({250, 120, 90, 255}, {90, 180, 240, 255}), Veil({255, 220, 90, 255}, {60, 170, 110, 255})};
  for (const auto& t : textures)
    sprites.push_back(engine::Sprite::FromTexture(t, {0.5f, 0.5f}, PIXELS_PER_UNIT));
  // 40 rotated squares of 600 pixels, each over most of the others: about seven screens of blending.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  constexpr int COUNT = 40;
  constexpr float SIDE = 600.0f;
  for (int i = 0; i < COUNT; ++i) {
    PlacedSprite p;
    p.texture = i % 2;
    // 600 / 128 = 4.6875, so the half size of 64 passed to Place becomes 300 pixels.
    p.scale = SIDE / 128.0f;
    p.centre = {SIDE * 0.5f + (WIDTH - SIDE) * unit(random), SIDE * 0.5f + (HEIGHT - SIDE) * unit(random)};
    p.angle = 6.2831853f * unit(random);
    p.tint = Color{1.0f, 1.0f, 1.0f, 1.0f};
    Place(p, 64.0f);
    spriteAreaInScreens += double{SIDE} * SIDE / (double{WIDTH} * HEIGHT);
    placed.push_back(p);
  }
}

void BenchScene::Fill(engine::DrawList& world, engine::DrawList& canvas) const {
  world.Clear();
  canvas.Clear();
  for (const PlacedSprite& p : placed) {
    // glm multiplies on the right, so a vertex is scaled first, then rotated, then moved. Another
    // order would swing or stretch the sprite's position as well.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(p.centre / PIXELS_PER_UNIT, 0.0f));
    m = glm::rotate(m, p.angle, glm::vec3(0.0f, 0.0f, 1.0f));
    m = glm::scale(m, glm::vec3(p.scale));
    world.AddSprite(sprites[static_cast<std::size_t>(p.texture)], m, p.tint);
  }
  for (const Line& line : lines) world.AddPolyline(line.points, line.style);
  for (const TextBlock& text : texts) engine::TextLayout::AddToDrawList(canvas, text.layout, text.color);
}

}  // namespace bench

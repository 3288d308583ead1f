#pragma once
// The benchmark scenes, built once and shared by every renderer under test, at 1080 x 1920:
// - opaque: sticker-like sprites (opaque bodies, white die-cut borders, soft shadows, transparent
//   margins), two text blocks and a few wide polylines;
// - translucent: 40 rotated squares of 600 pixels at alpha 0x80, about seven screens of blending,
//   where nothing is hidden behind anything else.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/CameraParams.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/PolylineBuilder.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextLayout.hpp"
#include "engine/render/Texture.hpp"

namespace bench {

inline constexpr int WIDTH = 1080;
inline constexpr int HEIGHT = 1920;
inline constexpr float PIXELS_PER_UNIT = 100.0f;

// Screen-space geometry (pixels, y up), as the peers receive it.
struct ScreenVertex {
  glm::vec2 position;
  glm::vec2 uv;  // 0..1, v up
};

struct PlacedSprite {
  int texture = 0;
  glm::vec2 centre{0.0f};  // pixels
  float angle = 0.0f;      // radians, counter-clockwise
  float scale = 1.0f;
  engine::Color tint{};
  ScreenVertex corners[4];  // bottom-left, bottom-right, top-right, top-left of the texture
};

struct TextBlock {
  engine::TextLayoutResult layout;
  engine::Color color{};
  std::vector<ScreenVertex> quads;  // four corners per glyph
  const engine::Texture* page = nullptr;
};

struct Line {
  std::vector<glm::vec3> points;  // world units
  engine::PolylineStyle style;
  std::vector<glm::vec2> triangles;  // pixels
};

enum class SceneKind { OPAQUE, TRANSLUCENT };
const char* SceneName(SceneKind kind);

class BenchScene {
 public:
  explicit BenchScene(SceneKind kind);

  engine::CameraParams camera;
  engine::Color background{0.96f, 0.93f, 0.86f, 1.0f};
  std::vector<std::shared_ptr<engine::Texture>> textures;
  std::vector<engine::Sprite> sprites;  // one per texture
  std::vector<PlacedSprite> placed;
  engine::Font font;
  std::vector<TextBlock> texts;
  std::vector<Line> lines;
  double spriteAreaInScreens = 0.0;

  // What our renderer draws each frame: the world list (sprites, lines) and the canvas (texts).
  void Fill(engine::DrawList& world, engine::DrawList& canvas) const;

 private:
  void BuildTranslucent();
};

}  // namespace bench

// Whole renders compared with reference pictures (see RenderTestSupport.hpp to regenerate them).
#include <gtest/gtest.h>
#include <glm/ext/matrix_transform.hpp>

#include "RenderTestSupport.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextLayout.hpp"

namespace engine {
namespace {

using test::ExpectMatchesGolden;
using test::Placement;

// Looks along +Z from z = -10 at the plane z = 0. The size is half the height in view, so a
// target's height divided by twice the size gives its pixels per unit. The opaque cream background
// is what a test gets unless it sets its own.
CameraParams Orthographic(float size) {
  CameraParams camera;
  camera.projection = ProjectionMode::ORTHOGRAPHIC;
  camera.orthographicSize = size;
  camera.world = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -10.0f));
  camera.backgroundColor = {0.95f, 0.92f, 0.85f, 1.0f};
  return camera;
}

TEST(GoldenImage, RotatedSpriteUnderTiltedPerspectiveCamera) {
  RenderTexture target(160, 120);
  CameraParams camera;
  camera.fieldOfView = 40.0f;
  // Pitched down onto the sprite from above and behind.
  camera.world = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 3.0f, -6.0f)),
                             glm::radians(28.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  camera.backgroundColor = {0.2f, 0.22f, 0.3f, 1.0f};
  // 32 texels at 8 per unit make a square 4 units wide.
  const Sprite sprite = Sprite::FromTexture(test::Quadrants(32), {0.5f, 0.5f}, 8.0f);
  DrawList list;
  list.AddSprite(sprite, Placement({0.0f, 0.0f, 0.0f}, 30.0f), WHITE);
  Renderer renderer;
  renderer.Render(camera, list, target);
  ExpectMatchesGolden(target.ReadTexture({0, 0, 160, 120}), "rotated_sprite_tilted_camera");
}

TEST(GoldenImage, AlphaOverAlphaOnATransparentTarget) {
  RenderTexture target(96, 96);
  // 96 pixels for 9.6 units is 10 pixels per unit, so each 40 texel square below covers 40 pixels
  // a side. Their centres are only 2 units apart on each axis, so they overlap in the middle.
  CameraParams camera = Orthographic(4.8f);
  // With nothing behind the squares, the reference also fixes the alpha that blending leaves in
  // the target, not just the colours.
  camera.backgroundColor = TRANSPARENT;
  const Sprite square = Sprite::FromTexture(test::Flat(40, 40, {255, 255, 255, 255}), {0.5f, 0.5f}, 10.0f);
  DrawList list;
  list.AddSprite(square, Placement({-1.0f, -1.0f, 0.0f}), {0.9f, 0.2f, 0.1f, 0.6f});
  list.AddSprite(square, Placement({1.0f, 1.0f, 0.0f}, 20.0f), {0.1f, 0.3f, 0.9f, 0.5f});
  Renderer renderer;
  renderer.Render(camera, list, target);
  ExpectMatchesGolden(target.ReadTexture({0, 0, 96, 96}), "alpha_over_alpha");
}

TEST(GoldenImage, WidePolylineWithTurns) {
  RenderTexture target(128, 96);
  const CameraParams camera = Orthographic(4.8f);
  // The view is 12.8 by 9.6 units, so both ends and both turns lie inside the picture.
  const std::vector<glm::vec3> points{
      {-5.0f, -3.0f, 0.0f}, {-1.0f, 2.5f, 0.0f}, {1.0f, -2.5f, 0.0f}, {5.0f, -1.0f, 0.0f}};
  PolylineStyle style;
  // At 10 pixels per unit the line narrows from 16 pixels to 6. Its colour is translucent, so a
  // joint that blends twice would show up as a darker patch.
  style.startWidth = 1.6f;
  style.endWidth = 0.6f;
  style.color = {0.15f, 0.45f, 0.8f, 0.7f};
  DrawList list;
  list.AddPolyline(points, style);
  Renderer renderer;
  renderer.Render(camera, list, target);
  ExpectMatchesGolden(target.ReadTexture({0, 0, 128, 96}), "polyline_turns");
}

TEST(GoldenImage, LineOfText) {
  Font font;
  ASSERT_TRUE(font.Load(test::SourcePath("assets/Fonts/Comfortaa-Bold.ttf")));
  RenderTexture target(200, 48);
  // RenderCanvas draws over what the target already holds, so the background has to be laid down
  // first.
  target.Clear({0.98f, 0.95f, 0.88f, 1.0f});
  TextStyle style;
  style.fontSize = 24.0f;
  style.horizontal = HorizontalAlign::CENTER;
  style.vertical = VerticalAlign::MIDDLE;
  // The layout box has the size of the target, which puts the centred line in the middle of the
  // picture.
  const TextLayoutResult layout =
      TextLayout::Layout(font, "Scrapbeat 123!", {0.0f, 0.0f, 200.0f, 48.0f}, style);
  DrawList list;
  TextLayout::AddToDrawList(list, layout, {0.35f, 0.2f, 0.45f, 1.0f});
  Renderer renderer;
  renderer.RenderCanvas(list, target);
  ExpectMatchesGolden(target.ReadTexture({0, 0, 200, 48}), "text_line");
}

TEST(GoldenImage, RenderTargetReadBackDrawnAgain) {
  // A small scene rendered off-screen, a corner of it read back and drawn twice, one flipped.
  RenderTexture offscreen(64, 64);
  CameraParams camera = Orthographic(3.2f);
  camera.clearMode = ClearMode::SKY_GRADIENT;
  camera.skyBottom = {1.0f, 0.8f, 0.5f, 1.0f};
  camera.skyTop = {0.4f, 0.6f, 1.0f, 1.0f};
  DrawList scene;
  scene.AddSprite(Sprite::FromTexture(test::Quadrants(16), {0.5f, 0.5f}, 4.0f),
                  Placement({0.5f, 0.5f, 0.0f}, 45.0f), WHITE);
  Renderer renderer;
  renderer.Render(camera, scene, offscreen);
  // Read back only after Render has returned, so the copy holds the finished scene with its
  // gradient.
  auto copy = std::make_shared<Texture>(offscreen.ReadTexture({16, 16, 40, 40}));
  RenderTexture target(120, 64);
  CameraParams second = Orthographic(3.2f);
  // 10 texels per unit matches both cameras, which show 6.4 units on 64 pixels. The copy drawn at
  // scale 1 therefore keeps its size in pixels.
  const Sprite sprite = Sprite::FromTexture(copy, {0.5f, 0.5f}, 10.0f);
  DrawList list;
  list.AddSprite(sprite, Placement({-2.5f, 0.0f, 0.0f}), WHITE);
  // The 1.2 scale forces resampling, so this copy tests filtering as well as the flip.
  list.AddSprite(sprite, Placement({2.5f, 0.0f, 0.0f}, 0.0f, glm::vec3(1.2f)), WHITE, true, false);
  renderer.Render(second, list, target);
  ExpectMatchesGolden(target.ReadTexture({0, 0, 120, 64}), "render_target_readback");
}

}  // namespace
}  // namespace engine

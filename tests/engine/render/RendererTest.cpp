/*
 * Draws small scenes and judges the software renderer by the pixels it leaves. A test fills draw
 * lists, passes them to a renderer either through a camera or as a canvas in pixel units, and
 * reads the target back. The first tests pin down single rules such as edge ownership, clipping,
 * filtering, draw order and clearing, and the last ones outlines, depth and culling. Those in
 * between draw a whole scene in two ways, by thread count, instruction set, recording or partial
 * redraw, and demand identical pixels. That works because scenes come from fixed seeds.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include <filesystem>
#include <fstream>
#include <random>

#include "RenderTestSupport.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/FrameRecording.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpanKernels.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextLayout.hpp"

namespace engine {
namespace {

using test::Placement;

// Depth comes last so that canvas vertices can leave it out.
Vertex At(float x, float y, Color c = WHITE, glm::vec2 uv = {0.0f, 0.0f}, float z = 0.0f) {
  return {{x, y, z}, uv, c};
}

// Canvas triangles in one translucent colour over opaque black: every covered pixel shows exactly
// one layer.
constexpr Color HALF_WHITE{1.0f, 1.0f, 1.0f, 0.5f};
// 255 * 128 is 32640, and shifting by 8 gives 127. A second layer would be brighter, so a pixel
// blended twice is neither 0 nor 127. The constant has to follow the renderer's own rounding.
constexpr int ONE_LAYER = (255 * 128) >> 8;

// Row by row from y = 0, so pixel (x, y) is at y * width + x; the retained test indexes the result
// that way.
std::vector<Color32> Pixels(const RenderTexture& target) {
  std::vector<Color32> out;
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x) out.push_back(target.GetPixel32(x, y));
  return out;
}

// A canvas pass draws over what the target already holds, so canvas tests need a known background
// first.
RenderTexture BlackTarget(int w, int h) {
  RenderTexture target(w, h);
  target.Clear(BLACK);
  return target;
}

// The size is half the visible height: size 4 on 32 rows shows 8 units, or 4 pixels per unit. The
// camera stands at z = -10, so a smaller z is nearer to it.
CameraParams OrthoCamera(float size, Color background = BLACK) {
  CameraParams camera;
  camera.projection = ProjectionMode::ORTHOGRAPHIC;
  camera.orthographicSize = size;
  camera.world = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -10.0f));
  camera.backgroundColor = background;
  return camera;
}

TEST(Rasterizer, TopLeftRuleOwnsPixelCentresOnLeftAndTopEdges) {
  // Pixel centres at x + 0.5: the rectangle's left edge x = 2.5 and top edge y = 5.5 run through
  // centres and keep them; the right edge x = 6.5 and bottom edge y = 2.5 give them away.
  RenderTexture target = BlackTarget(10, 8);
  DrawList list;
  list.AddQuads(std::vector<Vertex>{At(2.5f, 2.5f), At(6.5f, 2.5f), At(6.5f, 5.5f), At(2.5f, 5.5f)}, nullptr,
                WHITE);
  Renderer renderer;
  renderer.RenderCanvas(list, target);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      // Columns 2 to 5 and rows 3 to 5. Row 2 has its centre on the bottom edge and loses it, row
      // 5 has its centre on the top edge and keeps it; y points up.
      const bool inside = x >= 2 && x <= 5 && y >= 3 && y <= 5;
      EXPECT_EQ(target.GetPixel32(x, y).r, inside ? 255 : 0) << x << "," << y;
    }
}

TEST(Rasterizer, TrianglesSharingEdgesCoverEachPixelExactlyOnce) {
  // A fan around interior points, at pixel centres, on pixel corners and in between, with both
  // windings: no pixel is missed or blended twice.
  struct Case {
    const char* name;
    glm::vec2 centre;
    // Added after rounding, so 0.5 puts the rim points exactly on pixel centres and 0 exactly on
    // pixel corners.
    float offset;
    bool reverse;
  };
  const Case cases[] = {{"centres", {20.5f, 15.5f}, 0.5f, false},
                        {"corners", {20.0f, 15.0f}, 0.0f, true},
                        {"fractions", {19.37f, 16.81f}, 0.23f, false}};
  for (const Case& c : cases) {
    RenderTexture target = BlackTarget(40, 32);
    std::vector<Vertex> triangles;
    const int spokes = 13;
    std::vector<glm::vec2> rim;
    for (int k = 0; k < spokes; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / spokes;
      rim.push_back({std::round(c.centre.x + 17.0f * std::cos(a)) + c.offset,
                     std::round(c.centre.y + 14.0f * std::sin(a)) + c.offset});
    }
    for (int k = 0; k < spokes; ++k) {
      // The modulo joins the last spoke to the first, closing the fan.
      glm::vec2 a = rim[k], b = rim[(k + 1) % spokes];
      if (c.reverse) std::swap(a, b);
      for (glm::vec2 p : {c.centre, a, b}) triangles.push_back(At(p.x, p.y, HALF_WHITE));
    }
    DrawList list;
    list.AddTriangles(triangles, nullptr, WHITE);
    Renderer renderer;
    renderer.RenderCanvas(list, target);
    int covered = 0;
    for (const Color32& p : Pixels(target)) {
      // A gap can't be told from the outside here, but an overlap shows at once as a third value.
      // Gaps are caught by the count and the centre pixel below.
      EXPECT_TRUE(p.r == 0 || p.r == ONE_LAYER) << c.name << " value " << int(p.r);
      covered += p.r == ONE_LAYER;
    }
    // The thirteen-sided polygon inside that ellipse covers about 719 pixels, so 650 leaves room
    // for the rounded rim.
    EXPECT_GT(covered, 650) << c.name;  // the ellipse is about 750 pixels
    // Interior pixels next to the shared centre are covered.
    EXPECT_EQ(target.GetPixel32(20, 15).r, ONE_LAYER) << c.name;
  }
}

TEST(Rasterizer, NearPlaneClippingKeepsTheVisiblePartOfAFloorThroughTheCamera) {
  // A floor one unit below a camera at the origin, reaching far behind and in front of it: its
  // visible part fills the lower half of the view up to the horizon.
  RenderTexture target(64, 64);
  CameraParams camera;
  camera.fieldOfView = 90.0f;
  camera.nearClip = 0.1f;
  camera.farClip = 1000.0f;
  DrawList list;
  list.AddQuads(
      std::vector<Vertex>{At(-500.0f, -1.0f, WHITE, {}, -500.0f), At(500.0f, -1.0f, WHITE, {}, -500.0f),
                          At(500.0f, -1.0f, WHITE, {}, 500.0f), At(-500.0f, -1.0f, WHITE, {}, 500.0f)},
      nullptr, {0.2f, 0.8f, 0.2f, 1.0f});
  // Entirely behind the camera: nothing.
  list.AddTriangles(
      std::vector<Vertex>{At(-1, -1, WHITE, {}, -5), At(1, -1, WHITE, {}, -5), At(0, 1, WHITE, {}, -5)},
      nullptr, {1.0f, 0.0f, 0.0f, 1.0f});
  Renderer renderer;
  renderer.Render(camera, list, target);
  // The horizon is at half height, between rows 31 and 32; row 31, which touches it, is left out.
  // Green 0.8 reads back as 204.
  for (int y = 0; y < 64; ++y) {
    const Color32 left = target.GetPixel32(0, y), mid = target.GetPixel32(32, y);
    if (y < 31) {
      EXPECT_EQ(mid.g, 204) << y;
      EXPECT_EQ(left.g, 204) << y;
    }
    if (y >= 32) {
      EXPECT_NE(mid.g, 204) << y;
    }
    // Dividing by a negative depth would mirror the triangle behind the camera into view, so red
    // must not appear in any row.
    EXPECT_NE(mid.r, 255) << y;
  }
}

TEST(Rasterizer, PerspectiveCorrectMappingPutsTheTextureMiddleAtTheWorldMiddle) {
  // A wall receding from z = 1 to z = 5, red near and green far: the colour boundary sits where
  // the world point z = 3 projects, well left of the wall's screen-space middle.
  RenderTexture target(128, 32);
  CameraParams camera;
  camera.fieldOfView = 60.0f;
  auto texture = std::make_shared<Texture>(2, 1);
  texture->SetPixel32(0, 0, {255, 0, 0, 255});
  texture->SetPixel32(1, 0, {0, 255, 0, 255});
  texture->Apply();
  const float x = 1.0f;
  DrawList list;
  list.AddQuads(std::vector<Vertex>{At(x, -1, WHITE, {0, 0}, 1), At(x, -1, WHITE, {1, 0}, 5),
                                    At(x, 1, WHITE, {1, 1}, 5), At(x, 1, WHITE, {0, 1}, 1)},
                texture.get(), WHITE);
  Renderer renderer;
  renderer.Render(camera, list, target);
  // Depth 3 is halfway from 1 to 5, so the texture changes colour there. On screen x / z counts: 1
  // near, 0.2 far and 0.33 at the boundary, against 0.6 for the screen-space middle. That is
  // roughly pixel 73 against 81.
  const float expected = camera.WorldToScreen({x, 0.0f, 3.0f}, {128, 32}).x;
  // The wall runs from green (far, on the left) to red (near, on the right).
  int boundary = -1;
  // Filtering blends the two colours, so the boundary is where the stronger one changes. If it is
  // never found, -1 stays and the comparison fails.
  for (int px = 1; px < 128 && boundary < 0; ++px) {
    const Color32 a = target.GetPixel32(px - 1, 16), b = target.GetPixel32(px, 16);
    if (a.g > a.r && b.r > b.g) boundary = px;
  }
  EXPECT_NEAR(boundary, expected, 1.5f);
  const float nearEdge = camera.WorldToScreen({x, 0.0f, 1.0f}, {128, 32}).x;
  const float farEdge = camera.WorldToScreen({x, 0.0f, 5.0f}, {128, 32}).x;
  EXPECT_LT(expected, 0.5f * (nearEdge + farEdge) - 5.0f);
}

TEST(Rasterizer, BilinearFilteringClampsToTheEdge) {
  // A black and a white texel stretched over 100 pixels: a monotonic ramp, pure texel colours at
  // both ends (no wrap-around, no fade to transparent).
  RenderTexture target = BlackTarget(100, 1);
  auto texture = std::make_shared<Texture>(2, 1);
  texture->SetPixel32(0, 0, {0, 0, 0, 255});
  texture->SetPixel32(1, 0, {255, 255, 255, 255});
  texture->Apply();
  DrawList list;
  list.AddQuads(std::vector<Vertex>{At(0, 0, WHITE, {0, 0}), At(100, 0, WHITE, {1, 0}),
                                    At(100, 1, WHITE, {1, 1}), At(0, 1, WHITE, {0, 1})},
                texture.get(), WHITE);
  Renderer renderer;
  renderer.RenderCanvas(list, target);
  int previous = -1;
  for (int x = 0; x < 100; ++x) {
    // The texel centres lie at x = 25 and x = 75. The ramp runs between them, with the middle near
    // 128, and beyond them the edge colour holds.
    const int v = target.GetPixel32(x, 0).r;
    EXPECT_GE(v, previous) << x;
    previous = v;
  }
  EXPECT_EQ(target.GetPixel32(0, 0).r, 0);
  EXPECT_EQ(target.GetPixel32(99, 0).r, 255);
  EXPECT_NEAR(target.GetPixel32(50, 0).r, 128, 4);
}

TEST(Rasterizer, VertexColoursInterpolate) {
  RenderTexture target = BlackTarget(64, 64);
  DrawList list;
  list.AddTriangles(
      std::vector<Vertex>{At(2, 2, {1, 0, 0, 1}), At(62, 2, {0, 1, 0, 1}), At(32, 62, {0, 0, 1, 1})}, nullptr,
      WHITE);
  Renderer renderer;
  renderer.RenderCanvas(list, target);
  // The centroid of the three corners is (32, 22), where each colour weighs a third: 255 / 3 is
  // 85.
  const Color32 centre = target.GetPixel32(32, 22);
  EXPECT_NEAR(centre.r, 85, 6);
  EXPECT_NEAR(centre.g, 85, 6);
  EXPECT_NEAR(centre.b, 85, 6);
  EXPECT_GT(target.GetPixel32(4, 3).r, 230);
  EXPECT_GT(target.GetPixel32(32, 60).b, 230);
}

// Three overlapping opaque squares; the colour seen where all overlap tells which came last.
struct OrderCase {
  const char* name;
  // One entry per square, in the order of submission.
  int orders[3];
  float depths[3];  // z of each square; the camera looks along +Z from z = -10
  // Index of the square expected on top.
  int visible;
};

TEST(DrawOrder, SortingOrderThenDistanceThenSubmission) {
  // In the third case the square submitted first is nearest and so drawn last. In the fourth it is
  // the farthest, yet its higher sorting order still puts it on top.
  const OrderCase cases[] = {
      {"submission order", {0, 0, 0}, {0, 0, 0}, 2},
      {"farther first", {0, 0, 0}, {0, 5, -5}, 2},
      {"nearer drawn last", {0, 0, 0}, {-5, 0, 5}, 0},
      {"sorting order beats distance", {1, 0, 0}, {5, -5, -5}, 0},
      {"higher order last", {0, 2, 1}, {0, 0, 0}, 1},
  };
  const Color colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  const auto white = test::Flat(4, 4, {255, 255, 255, 255});
  const Sprite sprite = Sprite::FromTexture(white, {0.5f, 0.5f}, 1.0f);
  for (const OrderCase& c : cases) {
    RenderTexture target(32, 32);
    DrawList list;
    for (int i = 0; i < 3; ++i) {
      DrawOptions options;
      options.sortingOrder = c.orders[i];
      // All three squares share x and y, so the pixel in the middle lies in every one of them and
      // shows the last drawn.
      list.AddSprite(sprite, Placement({0.0f, 0.0f, c.depths[i]}), colours[i], false, false, options);
    }
    Renderer renderer;
    renderer.Render(OrthoCamera(4.0f), list, target);
    EXPECT_EQ(target.GetPixel(16, 16), colours[c.visible]) << c.name;
  }
}

TEST(DrawOrder, CanvasIgnoresDepthButKeepsSortingOrder) {
  RenderTexture target = BlackTarget(8, 8);
  DrawList list;
  const std::vector<Vertex> quad{At(0, 0), At(8, 0), At(8, 8), At(0, 8)};
  DrawOptions front;
  // Submitted first, but order 5 keeps it above the later quad of order 0.
  front.sortingOrder = 5;
  list.AddQuads(quad, nullptr, {0, 0, 1, 1}, front);
  DrawOptions back;
  // A sort point far off the canvas plane must not lift this quad over the one in front.
  back.sortPoint = glm::vec3(0.0f, 0.0f, -100.0f);
  list.AddQuads(quad, nullptr, {1, 0, 0, 1}, back);
  Renderer renderer;
  renderer.RenderCanvas(list, target);
  EXPECT_EQ(target.GetPixel(4, 4), (Color{0, 0, 1, 1}));
}

TEST(Camera, CullingMaskSkipsItemsOnHiddenLayers) {
  const Sprite sprite = Sprite::FromTexture(test::Flat(4, 4, {255, 255, 255, 255}), {0.5f, 0.5f}, 1.0f);
  DrawList list;
  DrawOptions onLayer3;
  onLayer3.layer = 3;
  list.AddSprite(sprite, Placement({0, 0, 0}), {1, 0, 0, 1}, false, false, onLayer3);
  CameraParams camera = OrthoCamera(4.0f);
  Renderer renderer;
  RenderTexture target(16, 16);
  // Bit n of the mask stands for layer n: this one shows everything but layer 3, the next one
  // layer 3 alone. The list stays the same, so only the mask decides.
  camera.cullingMask = ~(1u << 3);
  renderer.Render(camera, list, target);
  EXPECT_EQ(target.GetPixel(8, 8), BLACK);
  camera.cullingMask = 1u << 3;
  renderer.Render(camera, list, target);
  EXPECT_EQ(target.GetPixel(8, 8), (Color{1, 0, 0, 1}));
}

TEST(Camera, ClearModes) {
  RenderTexture target(4, 64);
  Renderer renderer;
  CameraParams camera = OrthoCamera(1.0f, {0.2f, 0.4f, 0.6f, 1.0f});
  // An empty list leaves nothing but the clearing to be seen.
  renderer.Render(camera, DrawList{}, target);
  EXPECT_EQ(target.GetPixel32(3, 63), ToColor32({0.2f, 0.4f, 0.6f, 1.0f}));
  camera.clearMode = ClearMode::SKY_GRADIENT;
  camera.skyBottom = {1.0f, 0.0f, 0.0f, 1.0f};
  camera.skyTop = {0.0f, 0.0f, 1.0f, 1.0f};
  renderer.Render(camera, DrawList{}, target);
  EXPECT_GT(target.GetPixel32(0, 0).r, 250);
  EXPECT_GT(target.GetPixel32(0, 63).b, 250);
  // Row 32 of 64 has its centre just above the middle, so slightly less than half of the bottom
  // colour's red remains, about 125.
  EXPECT_NEAR(target.GetPixel32(2, 32).r, 125, 3);
  camera.clearMode = ClearMode::NOTHING;
  // Filled by hand, since this mode must leave the earlier content of the target alone.
  target.Clear({0.0f, 1.0f, 0.0f, 1.0f});
  renderer.Render(camera, DrawList{}, target);
  EXPECT_EQ(target.GetPixel(1, 1), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST(ExactWhite, OpaqueWhiteReadsBackAsOneAndNearWhiteDoesNot) {
  // Rotated and scaled under a tilted perspective camera, over a coloured background: the
  // interior of an opaque white sprite is exactly 1.0 in every channel.
  CameraParams camera;
  camera.fieldOfView = 30.0f;
  camera.world = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 1.0f, -12.0f)),
                             glm::radians(6.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  camera.backgroundColor = {0.3f, 0.6f, 0.9f, 1.0f};
  struct Case {
    const char* name;
    Color32 texel;
    Color tint;
    bool white;
  };
  // Each of the last three cases lowers one channel by a hundredth, in the texture, in the tint or
  // in the alpha, where the coloured background shows through. None may round back up to full
  // white.
  const Case cases[] = {{"white", {255, 255, 255, 255}, WHITE, true},
                        {"red 0.99 in the texture", ToColor32({0.99f, 1, 1, 1}), WHITE, false},
                        {"red 0.99 in the tint", {255, 255, 255, 255}, {0.99f, 1, 1, 1}, false},
                        {"alpha 0.99", {255, 255, 255, 255}, {1, 1, 1, 0.99f}, false}};
  for (const Case& c : cases) {
    const Sprite sprite = Sprite::FromTexture(test::Flat(64, 64, c.texel), {0.5f, 0.5f}, 16.0f);
    DrawList list;
    list.AddSprite(sprite, Placement({0.0f, 0.0f, 0.0f}, 17.0f, glm::vec3(1.3f)), c.tint);
    RenderTexture target(96, 96);
    Renderer renderer(2);
    renderer.Render(camera, list, target);
    int white = 0;
    // Exact comparison on purpose: 1.0 stands for a stored 255 and nothing less. The background
    // has three channels below that, so it never counts.
    for (const Color& p : target.ReadPixelsFloat({0, 0, 96, 96}))
      white += p.r == 1.0f && p.g == 1.0f && p.b == 1.0f && p.a == 1.0f;
    if (c.white) {
      EXPECT_GT(white, 1500) << c.name;
    } else {
      EXPECT_EQ(white, 0) << c.name;
    }
    const Color centre = target.GetPixel(48, 48);
    EXPECT_EQ(centre.r == 1.0f, c.white) << c.name;
  }
}

// A busy scene: rotated translucent sprites, a perspective wall, text, lines and a vertex-coloured
// mesh.
struct BusyScene {
  // The wall hands this texture to the draw list as a raw pointer, so the scene must keep it alive
  // as long as its lists are drawn.
  std::shared_ptr<Texture> quadrants = test::Quadrants(24);
  std::shared_ptr<Texture> disc = std::make_shared<Texture>(32, 32);
  Mesh mesh;
  Font font;
  DrawList world, canvas;
  CameraParams camera;

  std::vector<Sprite> sprites;

  // With staleOutlines the textures change after the sprites measured them, so the sprites are
  // drawn as full rectangles.
  explicit BusyScene(bool staleOutlines = false) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const float d = std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f);
        // Opaque up to about 10.8 pixels from the centre, then fading to nothing at 14. The soft
        // rim makes the kernels blend with many different alphas, and the empty corners let the
        // outline be smaller than the square.
        disc->SetPixel32(
            x, y, {250, 120, 60, static_cast<std::uint8_t>(std::clamp((14.0f - d) * 80.0f, 0.0f, 255.0f))});
      }
    disc->Apply();
    camera.fieldOfView = 50.0f;
    camera.world = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.3f, 0.5f, -9.0f)),
                               glm::radians(8.0f), glm::vec3(1.0f, 0.2f, 0.0f));
    // With a fixed seed, two scenes built in the same program are alike, which the outline test
    // relies on when it compares one with the other. An extra draw from the generator shifts every
    // value after it.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 30; ++i)
      sprites.push_back(
          Sprite::FromTexture(i % 2 ? quadrants : disc, {0.5f, 0.5f}, 10.0f + 5.0f * u(random)));
    if (staleOutlines) {
      // Applying again changes no pixel but makes the measured outlines count as out of date.
      disc->Apply();
      quadrants->Apply();
    }
    for (std::size_t i = 0; i < sprites.size(); ++i)
      world.AddSprite(
          sprites[i], Placement({4.0f * u(random), 3.0f * u(random), 2.0f * u(random)}, 180.0f * u(random)),
          i % 5 == 0 ? Color{1.0f, 0.6f, 0.3f, 0.9f} : Color{1.0f, 1.0f, 1.0f, 0.6f + 0.4f * u(random)},
          i % 3 == 0);
    world.AddQuads(std::vector<Vertex>{At(-3, -2, WHITE, {0, 0}, 1), At(3, -2, WHITE, {1, 0}, 6),
                                       At(3, 2, WHITE, {1, 1}, 6), At(-3, 2, WHITE, {0, 1}, 1)},
                   quadrants.get(), {1, 1, 1, 0.8f});
    mesh.vertices = {{-2, -2, 0.5f}, {2, -2, 0.5f}, {0, 2.5f, 0.5f}};
    mesh.colors = {{1, 0, 0, 0.5f}, {0, 1, 0, 0.7f}, {0, 0, 1, 0.9f}};
    mesh.triangles = {0, 2, 1};
    world.AddMesh(mesh, glm::mat4(1.0f), nullptr, WHITE);
    PolylineStyle style;
    style.startWidth = 0.6f;
    style.endWidth = 0.2f;
    style.color = {0.1f, 0.2f, 0.3f, 0.75f};
    world.AddPolyline(std::vector<glm::vec3>{{-4, -3, 0}, {0, 3, 0}, {1, -1, 0}, {4, 2, 0}}, style);
    // Without the font the canvas stays empty; the comparisons still run, just without text.
    if (font.Load(test::SourcePath("assets/Fonts/Comfortaa-Bold.ttf"))) {
      TextStyle text;
      text.fontSize = 18.0f;
      const auto layout =
          TextLayout::Layout(font, "Every page keeps its beat.\nLine two", {5, 5, 150, 60}, text);
      TextLayout::AddToDrawList(canvas, layout, {0.2f, 0.1f, 0.3f, 0.9f});
    }
  }

  // Uses a new target and a new renderer for each call, so nothing carries over from one run to
  // the next. The canvas goes over the world and must come second.
  std::vector<Color32> Render(int threads, int width = 173, int height = 131) {
    RenderTexture target(width, height);
    Renderer renderer(threads);
    renderer.Render(camera, world, target);
    renderer.RenderCanvas(canvas, target);
    return Pixels(target);
  }

  // The same passes drawn as one frame; a small render into another target comes in between.
  std::vector<Color32> RenderFrame(int threads, RenderTexture& other) {
    RenderTexture target(173, 131);
    Renderer renderer(threads);
    renderer.BeginFrame();
    renderer.Render(camera, world, target);
    renderer.Render(camera, world, other);
    renderer.RenderCanvas(canvas, target);
    // The canvas is drawn twice on purpose: its translucent text then differs from a single
    // drawing, so a lost or merged pass would show.
    renderer.RenderCanvas(canvas, target);
    renderer.EndFrame();
    return Pixels(target);
  }
};

TEST(Determinism, SamePixelsForAnyThreadCount) {
  BusyScene scene;
  const std::vector<Color32> one = scene.Render(1);
  // Compares every pixel exactly, with no tolerance for the seams between the threads' shares.
  for (int threads : {2, 3, 8}) EXPECT_TRUE(scene.Render(threads) == one) << threads << " threads";
  // The scene exercises something in most of the target.
  const auto background = one.front();
  // Takes the corner pixel for the background and wants more than half the pixels to differ from
  // it, so that a nearly empty picture can't pass.
  EXPECT_GT(std::count_if(one.begin(), one.end(), [&](const Color32& c) { return !(c == background); }),
            static_cast<long>(one.size() / 2));
}

TEST(Determinism, AFrameDrawnInOneGoMatchesItsPassesDrawnOneByOne) {
  BusyScene scene;
  RenderTexture target(173, 131), other(40, 30);
  Renderer renderer(1);
  renderer.Render(scene.camera, scene.world, target);
  renderer.RenderCanvas(scene.canvas, target);
  renderer.RenderCanvas(scene.canvas, target);
  // Comes last here but second in the frame. Passes into different targets must not influence each
  // other, so the result has to be the same.
  renderer.Render(scene.camera, scene.world, other);
  const std::vector<Color32> expected = Pixels(target), expectedOther = Pixels(other);
  for (int threads : {1, 3}) {
    // Fresh for each thread count, so pixels left from an earlier run can't hide a missing pass.
    RenderTexture drawnOther(40, 30);
    EXPECT_TRUE(scene.RenderFrame(threads, drawnOther) == expected) << threads << " threads";
    EXPECT_TRUE(Pixels(drawnOther) == expectedOther) << threads << " threads";
  }
}

TEST(Determinism, EverySimdTargetMatchesTheScalarKernelsExactly) {
  const std::vector<std::string> targets = SpanKernels::SimdTargets();
  if (targets.empty()) GTEST_SKIP() << "no SIMD kernels on this processor";
  BusyScene scene;
  // Seen straight on, the sprites take the affine kernels instead of the perspective ones.
  BusyScene flat;
  flat.camera.projection = ProjectionMode::ORTHOGRAPHIC;
  flat.camera.orthographicSize = 5.0f;
  // Switches kernels for the whole program, not for one renderer. The scalar pictures are taken
  // first as the reference, and the switch is set back at the end.
  SpanKernels::UseSimd(false);
  const std::vector<Color32> scalar = scene.Render(2);
  const std::vector<Color32> flatScalar = flat.Render(2);
  // Odd sizes leave spans that end inside a vector of every width.
  const std::vector<Color32> narrowScalar = scene.Render(1, 37, 23);
  for (const std::string& target : targets) {
    // Stops the test if the target can't be selected, since the comparison would then say nothing
    // about it.
    ASSERT_TRUE(SpanKernels::UseSimdTarget(target));
    EXPECT_STREQ(SpanKernels::SimdTarget(), target.c_str());
    const std::vector<Color32> simd = scene.Render(2);
    ASSERT_EQ(simd.size(), scalar.size());
    int differing = 0;
    for (std::size_t i = 0; i < simd.size(); ++i) differing += !(simd[i] == scalar[i]);
    EXPECT_EQ(differing, 0) << target;
    EXPECT_TRUE(flat.Render(2) == flatScalar) << target;
    EXPECT_TRUE(scene.Render(1, 37, 23) == narrowScalar) << target;
  }
  // Turning SIMD back on must select the first target in the list.
  SpanKernels::UseSimd(true);
  EXPECT_STREQ(SpanKernels::SimdTarget(), targets.front().c_str());
}

TEST(FrameRecording, AReplayedRecordingDrawsTheFrameItRecordedAndDamagedFilesAreRefused) {
  BusyScene scene;
  RenderTexture target(173, 131), other(40, 30);
  Renderer renderer(2);
  FrameRecording recording;
  // Only passes into a target of this size are recorded, so the size has to be set before the
  // frame. Of the three passes below, the 40 x 30 one is left out and two remain.
  recording.width = 173;
  recording.height = 131;
  renderer.Record(&recording);
  renderer.BeginFrame();
  renderer.Render(scene.camera, scene.world, target);
  renderer.Render(scene.camera, scene.world, other);  // another size: not recorded
  renderer.RenderCanvas(scene.canvas, target);
  renderer.EndFrame();
  renderer.Record(nullptr);
  ASSERT_EQ(recording.passes.size(), 2u);

  // The process id keeps test runs at the same time out of each other's folder; a leftover from an
  // earlier process with the same id is removed first.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("scrapbeat-recording-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "busy.frame").string();
  std::string error;
  ASSERT_TRUE(recording.Save(path, error)) << error;
  FrameRecording loaded;
  ASSERT_TRUE(loaded.Load(path, error)) << error;
  Rasterizer rasterizer;
  ThreadPool pool(3);
  RenderTexture replayed(173, 131);
  // Replaying hands the recorded passes to a bare rasterizer, and Execute then draws them. No
  // renderer, draw list or scene takes part, so the file has to contain all that the picture
  // needs.
  loaded.Replay(rasterizer);
  rasterizer.Execute(replayed, pool);
  EXPECT_TRUE(Pixels(replayed) == Pixels(target));

  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // One file cut off in the middle and one that was never a recording. Both must be refused with a
  // message that names the file.
  for (const std::string& damaged : {bytes.substr(0, bytes.size() / 2), std::string("not a recording")}) {
    // The temporary stream closes at the end of this statement, so the whole content is on file
    // before Load reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    // Otherwise the message of the previous case could satisfy the check on the path.
    error.clear();
    EXPECT_FALSE(loaded.Load(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
  std::filesystem::remove_all(folder);
}

// Random sequences of changes between frames (items moved, turned, tinted, shown, hidden and
// reordered, a texture repainted, the camera moved, the background changed, the canvas changed, a
// second canvas shown, moved and hidden):
// a renderer that keeps its target and redraws only what changed gives, every frame, exactly the
// pixels of a whole redraw.
TEST(Retained, EveryFrameOfRandomChangesMatchesAWholeRedraw) {
  // The fixed seed makes a failing frame number reproducible. Any added call to the generator
  // gives a different sequence of changes.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  auto quadrants = test::Quadrants(24);
  auto paint = std::make_shared<Texture>(16, 16, Color32{90, 160, 220, 200});
  struct Item {
    glm::vec3 position;
    float angle;
    Color tint;
    bool shown = true;
    bool painted = false;  // samples the repainted texture
    bool depth = false;    // writes and tests depth
  };
  std::vector<Item> items;
  // The different divisors mix the traits: item 0 is translucent, painted and uses depth, while
  // item 1 has none of these.
  for (int i = 0; i < 14; ++i)
    items.push_back({{4.0f * u(random), 3.0f * u(random), u(random)},
                     180.0f * u(random),
                     {1.0f, 1.0f, 1.0f, i % 4 == 0 ? 0.6f : 1.0f},
                     true,
                     i % 3 == 0,
                     i % 5 == 0});
  Mesh mesh;
  mesh.vertices = {{-1.5f, -1, 0}, {1.5f, -1, 0}, {0, 1.5f, 0}};
  mesh.colors = {{1, 0, 0, 0.5f}, {0, 1, 0, 0.8f}, {0, 0, 1, 1}};
  mesh.triangles = {0, 2, 1};
  CameraParams camera;
  camera.fieldOfView = 50.0f;
  camera.world = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -9.0f));
  camera.backgroundColor = {0.9f, 0.85f, 0.7f, 1.0f};
  float canvasX = 10.0f;

  RenderTexture kept(97, 83);
  Renderer renderer(2);
  // From here on the target carries its picture from frame to frame, and the renderer builds on
  // it. Nothing else may draw into it during the loop.
  renderer.Retain(&kept);
  // Counts the frames that redraw less than half. Without this check, a renderer that always
  // redraws everything would pass too.
  int partial = 0;
  for (int frame = 0; frame < 150; ++frame) {
    // None, one or two changes; frames without a change matter as well, because the picture must
    // then simply stay.
    const int changes = static_cast<int>(random() % 3);
    for (int c = 0; c < changes; ++c) {
      Item& item = items[random() % items.size()];
      switch (random() % 9) {
        case 0:
          item.position += glm::vec3(0.3f * u(random), 0.3f * u(random), 0.0f);
          break;
        case 1:
          item.angle += 20.0f * u(random);
          break;
        case 2:
          item.tint = {1.0f, 0.5f + 0.5f * std::abs(u(random)), 1.0f, item.tint.a};
          break;
        case 3:
          item.shown = !item.shown;
          break;
        case 4:
          // Reordered: swaps places in the draw order with an item it overlaps.
          for (Item& other : items)
            if (&other != &item && glm::distance(other.position, item.position) < 1.5f) {
              std::swap(item, other);
              break;
            }
          break;
        case 5:
          // The list entries stay equal while the pixels behind them change, so the renderer must
          // notice the texture's update by itself and redraw every item that samples it.
          paint->SetPixel32(static_cast<int>(random() % 16), static_cast<int>(random() % 16),
                            {250, 40, 40, 255});
          paint->Apply();
          break;
        case 6:
          // Moving the camera shifts the whole world, so it happens for about one change in 36 and
          // leaves most frames with small changes.
          if (random() % 4 == 0)
            camera.world = glm::translate(camera.world, glm::vec3(0.2f * u(random), 0, 0));
          break;
        case 7:
          if (random() % 4 == 0) camera.backgroundColor.g = 0.8f + 0.1f * u(random);
          break;
        default:
          canvasX += 4.0f * u(random);
      }
    }
    // The lists are built anew every frame, so what stayed the same can only be recognised from
    // their content, not from the list objects.
    DrawList world, canvas;
    for (const Item& item : items) {
      if (!item.shown) continue;
      DrawOptions options;
      options.depthTest = options.depthWrite = item.depth;
      const Sprite sprite = Sprite::FromTexture(item.painted ? paint : quadrants, {0.5f, 0.5f}, 12.0f);
      world.AddSprite(sprite, Placement(item.position, item.angle), item.tint, false, false, options);
    }
    world.AddMesh(mesh, Placement(items[0].position), nullptr, WHITE);
    canvas.AddQuads(std::vector<Vertex>{At(canvasX, 5, WHITE), At(canvasX + 20, 5, WHITE),
                                        At(canvasX + 20, 15, WHITE), At(canvasX, 15, WHITE)},
                    nullptr, {0.2f, 0.1f, 0.3f, 0.7f});
    // Two overlapping opaque quads that trade places in the draw order now and then.
    const bool swapped = frame % 7 == 3;
    for (const float x : {swapped ? 70.0f : 60.0f, swapped ? 60.0f : 70.0f})
      canvas.AddQuads(std::vector<Vertex>{At(x, 50), At(x + 15, 50), At(x + 15, 65), At(x, 65)}, nullptr,
                      x < 65.0f ? Color{0.9f, 0.2f, 0.2f, 1.0f} : Color{0.2f, 0.2f, 0.9f, 1.0f});
    // Some frames have a second, translucent canvas over the first, stepping across it.
    DrawList popup;
    // Shown in frames 25 to 39, 65 to 79 and so on, so passes appear and vanish as a whole. Its
    // position moves one pixel every third frame.
    const bool popupShown = frame % 40 >= 25;
    const float popupX = static_cast<float>(5 + (frame / 3) % 50);
    popup.AddQuads(
        std::vector<Vertex>{At(popupX, 20), At(popupX + 30, 20), At(popupX + 30, 60), At(popupX, 60)},
        nullptr, {0.1f, 0.6f, 0.3f, 0.5f});
    // Must be taken before the frame starts, as the reference for the pixels outside the redrawn
    // rectangle.
    const std::vector<Color32> before = Pixels(kept);
    renderer.BeginFrame();
    renderer.Render(camera, world, kept);
    renderer.RenderCanvas(canvas, kept);
    if (popupShown) renderer.RenderCanvas(popup, kept);
    renderer.EndFrame();
    partial += renderer.RedrawnShare() < 0.5;
    // What changed lies inside the redrawn rectangle, which is all a page copies to show the frame.
    const Rasterizer::Region region = renderer.Redrawn();
    const std::vector<Color32> after = Pixels(kept);
    for (int y = 0; y < kept.Height(); ++y)
      for (int x = 0; x < kept.Width(); ++x) {
        const auto at = static_cast<std::size_t>(y * kept.Width() + x);
        // The rectangle excludes x1 and y1. A change outside it would be missed by whoever copies
        // only that part.
        if (x < region.x0 || x >= region.x1 || y < region.y0 || y >= region.y1) {
          ASSERT_TRUE(after[at] == before[at]) << "frame " << frame << " pixel " << x << "," << y;
        }
      }

    RenderTexture whole(97, 83);
    // A new renderer without a retained target has no earlier picture to build on, so it draws
    // everything.
    Renderer fresh(1);
    fresh.Render(camera, world, whole);
    fresh.RenderCanvas(canvas, whole);
    if (popupShown) fresh.RenderCanvas(popup, whole);
    // Stops at the first wrong frame, because later frames build on its pixels and would only
    // repeat the error.
    ASSERT_TRUE(Pixels(kept) == Pixels(whole)) << "frame " << frame;
  }
  // Most frames change a small part of the target.
  EXPECT_GT(partial, 50);
}

TEST(Sprite, OutlineDrawsWhatTheFullRectangleDraws) {
  // The same pixels, up to the rounding of texture mappings set up from other corners.
  BusyScene outlined;
  BusyScene full(true);
  ASSERT_EQ(outlined.sprites.front().Outline().size(), 8u);  // the disc's octagon
  // Makes sure the second scene really falls back to full rectangles; otherwise the comparison
  // would be of outlines with outlines.
  ASSERT_FALSE(full.sprites.front().OutlineCurrent());
  const auto a = outlined.Render(1), b = full.Render(1);
  int differing = 0, worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int d = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                            std::abs(a[i].a - b[i].a)});
    differing += d > 0;
    worst = std::max(worst, d);
  }
  // One step in a channel is allowed, and fewer than 20 of the 22663 pixels may use it.
  EXPECT_LE(worst, 1);
  EXPECT_LT(differing, 20);
}

TEST(Depth, DepthWritersHideWhatIsBehindThemWhateverTheOrder) {
  // Two opaque squares at different depths, drawn far-last and with the same sorting point: the
  // nearer one still shows, and a depth-tested item behind it is hidden.
  const auto make = [](float z, Color c) {
    return std::vector<Vertex>{At(-1, -1, c, {}, z), At(1, -1, c, {}, z), At(1, 1, c, {}, z),
                               At(-1, 1, c, {}, z)};
  };
  // With one shared sort point the distance can't order the items, so they are drawn as submitted.
  // Blue comes after red and would cover it if depth weren't tested.
  DrawOptions writer;
  writer.depthTest = writer.depthWrite = true;
  writer.sortPoint = glm::vec3(0.0f);
  DrawOptions tested;
  tested.depthTest = true;
  tested.sortPoint = glm::vec3(0.0f);
  DrawList list;
  list.AddQuads(make(1.0f, {1, 0, 0, 1}), nullptr, WHITE, writer);
  list.AddQuads(make(3.0f, {0, 0, 1, 1}), nullptr, WHITE, writer);
  // Green lies behind red but in front of blue, so showing any of it here would mean that red's
  // depth was lost.
  list.AddQuads(make(2.0f, {0, 1, 0, 0.5f}), nullptr, WHITE, tested);
  CameraParams camera;
  RenderTexture target(32, 32);
  Renderer renderer;
  renderer.Render(camera, list, target);
  EXPECT_EQ(target.GetPixel(16, 16), (Color{1, 0, 0, 1}));
}

TEST(Culling, BackFacesAreSkippedWhenAsked) {
  // Clockwise on screen is the front.
  const std::vector<Vertex> clockwise{At(2, 2), At(2, 14), At(14, 2)};
  // The same triangle with two corners exchanged, so it covers the same area and differs only in
  // its winding.
  const std::vector<Vertex> counter{At(2, 2), At(14, 2), At(2, 14)};
  const struct {
    CullMode cull;
    bool front, back;
  } cases[] = {{CullMode::NONE, true, true}, {CullMode::BACK, true, false}, {CullMode::FRONT, false, true}};
  for (const auto& c : cases) {
    DrawOptions options;
    options.cull = c.cull;
    for (int facing = 0; facing < 2; ++facing) {
      RenderTexture target = BlackTarget(16, 16);
      DrawList list;
      list.AddTriangles(facing == 0 ? clockwise : counter, nullptr, WHITE, options);
      Renderer renderer;
      renderer.RenderCanvas(list, target);
      // Pixel (4, 4) lies inside the triangle in both windings, so it is black only when the face
      // was skipped.
      EXPECT_EQ(target.GetPixel32(4, 4).r == 255, facing == 0 ? c.front : c.back) << int(c.cull) << facing;
    }
  }
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>
#include <glm/ext/matrix_transform.hpp>

#include "engine/render/DrawList.hpp"
#include "engine/render/PolylineBuilder.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {
namespace {

// One layer of half-transparent white over black: factor 128 applied to 255.
constexpr int ONE_LAYER = (255 * 128) >> 8;

// Draws a polyline in a canvas (units are pixels) in translucent white over black.
RenderTexture Draw(const std::vector<glm::vec3>& points, PolylineStyle style) {
  RenderTexture target(64, 64);
  target.Clear(BLACK);
  style.color = {1.0f, 1.0f, 1.0f, 0.5f};
  DrawList list;
  list.AddPolyline(points, style);
  Renderer renderer;
  renderer.RenderCanvas(list, target);
  return target;
}

int Covered(const RenderTexture& target, int& doubled) {
  int covered = 0;
  doubled = 0;
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x) {
      const int v = target.GetPixel32(x, y).r;
      covered += v == ONE_LAYER;
      doubled += v != 0 && v != ONE_LAYER;
    }
  return covered;
}

TEST(Polyline, JoinsCloseTheOuterCornerWithoutOverlap) {
  // A right-angle turn at (40, 20), 12 wide: the outer corner region next to the joint is covered
  // and no pixel is blended twice, for every join style.
  const std::vector<glm::vec3> points{{10, 20, 0}, {40, 20, 0}, {40, 55, 0}};
  struct Case {
    LineJoin join;
    bool squareCorner;  // miter reaches the corner itself
  };
  for (const Case c :
       {Case{LineJoin::ROUND, false}, Case{LineJoin::MITER, true}, Case{LineJoin::BEVEL, false}}) {
    PolylineStyle style;
    style.startWidth = style.endWidth = 12.0f;
    style.cap = LineCap::BUTT;
    style.join = c.join;
    const RenderTexture target = Draw(points, style);
    int doubled = 0;
    EXPECT_GT(Covered(target, doubled), 30 * 12 + 29 * 12) << int(c.join);
    EXPECT_EQ(doubled, 0) << int(c.join);
    // Just outside the joint point, diagonally on the outer side.
    EXPECT_EQ(target.GetPixel32(42, 18).r, ONE_LAYER) << int(c.join);
    EXPECT_EQ(target.GetPixel32(45, 15).r == ONE_LAYER, c.squareCorner) << int(c.join);
    // The inner side of the turn stays open.
    EXPECT_EQ(target.GetPixel32(30, 30).r, 0) << int(c.join);
  }
}

TEST(Polyline, SharpTurnsAndRepeatedPointsStayGapFree) {
  PolylineStyle style;
  style.startWidth = style.endWidth = 6.0f;
  const std::vector<glm::vec3> points{{5, 10, 0}, {5, 10, 0}, {55, 12, 0}, {8, 16, 0}, {50, 50, 0}};
  const RenderTexture target = Draw(points, style);
  int doubled = 0;
  EXPECT_GT(Covered(target, doubled), 400);
  // The tip of the hairpin at (55, 12) is covered.
  EXPECT_NE(target.GetPixel32(56, 12).r, 0);
}

TEST(Polyline, WidthRunsFromStartToEndAndCapsExtendTheEnds) {
  PolylineStyle style;
  style.startWidth = 20.0f;
  style.endWidth = 4.0f;
  style.cap = LineCap::BUTT;
  const auto thickness = [](const RenderTexture& t, int x) {
    int n = 0;
    for (int y = 0; y < t.Height(); ++y) n += t.GetPixel32(x, y).r != 0;
    return n;
  };
  // From x = 14 to 54; the caps reach half the start width (10) beyond the start.
  const std::vector<glm::vec3> line{{14, 32, 0}, {54, 32, 0}};
  const RenderTexture butt = Draw(line, style);
  EXPECT_NEAR(thickness(butt, 15), 20, 1);
  EXPECT_NEAR(thickness(butt, 52), 4, 1);
  EXPECT_EQ(thickness(butt, 12), 0);
  style.cap = LineCap::ROUND;
  const RenderTexture round = Draw(line, style);
  EXPECT_NEAR(thickness(round, 8), 16, 1);
  EXPECT_EQ(thickness(round, 3), 0);
  style.cap = LineCap::SQUARE;
  const RenderTexture square = Draw(line, style);
  EXPECT_NEAR(thickness(square, 5), 20, 1);
  EXPECT_EQ(thickness(square, 3), 0);
}

TEST(Polyline, NothingForFewerThanTwoPointsAndOnlyCapsForALineOfNoLength) {
  std::vector<Vertex> out;
  PolylineBuilder::Build(std::vector<glm::vec3>{{1, 1, 0}}, PolylineStyle{}, out);
  PolylineBuilder::Build(std::vector<glm::vec3>{}, PolylineStyle{}, out);
  PolylineBuilder::Build(std::vector<glm::vec3>{{1, 1, 0}, {1, 1, 0}}, PolylineStyle{.cap = LineCap::BUTT},
                         out);
  EXPECT_TRUE(out.empty());

  // A tap: the same point twice, 20 pixels wide, is a dot of radius 10 or a square of side 20.
  const std::vector<glm::vec3> tap{{32, 32, 0}, {32, 32, 0}};
  PolylineStyle style;
  style.startWidth = style.endWidth = 20.0f;
  style.roundSegments = 32;
  int doubled = 0;
  EXPECT_NEAR(Covered(Draw(tap, style), doubled), 314, 12);  // pi r^2
  EXPECT_EQ(doubled, 0);
  style.cap = LineCap::SQUARE;
  EXPECT_NEAR(Covered(Draw(tap, style), doubled), 400, 2);
  EXPECT_EQ(doubled, 0);
}

}  // namespace
}  // namespace engine

/*
 * Checks how outlines become convex pieces and which shapes are refused. Polygon() cuts an outline
 * into pieces, and Usable() then filters a shape's pieces by size and range. Both report through
 * the problem string: a refused shape has no pieces and a text saying why, an accepted one leaves
 * the string empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/Shape2D.hpp"

namespace {

using engine::Shape2D;

// A U shape: two arms standing on a base, open at the top.
const std::vector<glm::vec2> U_SHAPE = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

TEST(ShapeTest, ConcaveOutlinesSplitIntoConvexCounterClockwisePiecesThatCoverIt) {
  // Both windings must give the same result, as the order of the points is up to the caller.
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    std::vector<glm::vec2> points = U_SHAPE;
    if (clockwise) std::reverse(points.begin(), points.end());
    std::string problem;
    Shape2D shape = Shape2D::Polygon(points, {10.0f, 0.0f}, problem);
    ASSERT_TRUE(problem.empty()) << problem;
    ASSERT_GT(shape.pieces.size(), 1u);
    double area = 0.0;
    for (const auto& piece : shape.pieces) {
      ASSERT_LE(piece.corners.size(), Shape2D::MAX_CORNERS);
      for (std::size_t i = 0; i < piece.corners.size(); ++i) {
        glm::vec2 a = piece.corners[i], b = piece.corners[(i + 1) % piece.corners.size()];
        // The shoelace sum is signed: a clockwise piece would lower the total and an overlap would
        // raise it. The U is a 3 x 3 square less a 1 x 2 gap, so 9 - 2 = 7, and the offset does
        // not change it.
        area += 0.5 * (a.x * b.y - a.y * b.x);
      }
    }
    EXPECT_NEAR(area, 7.0, 1e-5);                 // every piece counter-clockwise, none overlapping
    EXPECT_TRUE(shape.Contains({10.5f, 2.5f}));   // left arm
    EXPECT_TRUE(shape.Contains({12.5f, 2.5f}));   // right arm
    EXPECT_TRUE(shape.Contains({11.5f, 0.5f}));   // base
    EXPECT_FALSE(shape.Contains({11.5f, 2.0f}));  // the gap between the arms
    // Pieces that are all large enough must come back unchanged.
    EXPECT_TRUE(shape.Usable(problem).pieces == shape.pieces);
  }
}

TEST(ShapeTest, ConvexOutlinesStayWholeWithoutRepeatedOrStraightCorners) {
  std::string problem;
  // Of the seven points, (1, 0) lies on a straight edge, (2, 2) comes twice and the last repeats
  // the first, which leaves the four corners of a square.
  Shape2D shape =
      Shape2D::Polygon({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}, {0, 0}}, {0.0f, 0.0f}, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_EQ(shape.pieces.size(), 1u);
  EXPECT_EQ(shape.pieces[0].corners.size(), 4u);
}

TEST(ShapeTest, DegenerateOutlinesAreRefused) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> points;
    const char* problem;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The crossing outline has a signed area of -2, so it cannot be refused for lack of area. The
  // points of the last row all coincide, so the number of points must be checked before the area.
  const Case cases[] = {
      {"two points", {{0, 0}, {1, 0}}, "at least 3 points"},
      {"all on one line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "no area"},
      {"one point three times", {{1, 1}, {1, 1}, {1, 1}}, "no area"},
      {"crossing itself", {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, -1}}, "crosses itself"},
      {"a point that is not a number", {{0, 0}, {1, 0}, {nan, 1}}, "not finite"},
      {"too many points", std::vector<glm::vec2>(Shape2D::MAX_POLYGON_POINTS + 1, glm::vec2(0.0f)),
       "at most"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string problem;
    EXPECT_TRUE(Shape2D::Polygon(c.points, {0.0f, 0.0f}, problem).pieces.empty());
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

TEST(ShapeTest, UsableDropsSliversAndRefusesWhatIsTooSmallOrNotFinite) {
  Shape2D mixed = Shape2D::Box({0, 0}, {1, 1});
  // Only 0.001 high: the sliver goes without a complaint because a usable piece remains.
  mixed.pieces.push_back(Shape2D::Box({5, 0}, {1, 0.001f}).pieces[0]);
  std::string problem;
  EXPECT_EQ(mixed.Usable(problem).pieces.size(), 1u);
  EXPECT_TRUE(problem.empty());

  EXPECT_TRUE(Shape2D::Circle({0, 0}, 0.001f).Usable(problem).pieces.empty());
  EXPECT_NE(problem.find("zero size"), std::string::npos);
  // Otherwise the old "zero size" text could satisfy the next check by itself.
  problem.clear();
  // The matrix keeps x and sets y to 0, which squashes the box to a line.
  Shape2D flattened = Shape2D::Box({0, 0}, {1, 1}).Transformed(glm::mat2(1.0f, 0.0f, 0.0f, 0.0f), {0, 0});
  EXPECT_TRUE(flattened.Usable(problem).pieces.empty());
  EXPECT_NE(problem.find("zero size"), std::string::npos);
  problem.clear();
  // 1e9 is a finite float, yet too far out to use, and it is reported with the same text as a true
  // infinity.
  Shape2D far = Shape2D::Box({0, 0}, {1, 1}).Transformed(glm::mat2(1.0f), {1e9f, 0.0f});
  EXPECT_TRUE(far.Usable(problem).pieces.empty());
  EXPECT_NE(problem.find("not finite"), std::string::npos);
}

}  // namespace

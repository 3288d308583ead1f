/*
 * Checks how an image stores its fill amount and which part of itself it uncovers for it. FillFan
 * gives the uncovered part as a triangle fan in coordinates from 0 to 1 with y pointing up, and
 * FanArea turns that into a share of the whole rectangle to compare with the amount.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "WidgetFixture.hpp"
#include "engine/ui/Image.hpp"

using namespace engine;
using engine::test::WidgetFixture;

namespace {

class ImageTest : public WidgetFixture {};

// Sums the triangles that fan[0] forms with each pair of neighbouring points. The unit square
// gives two triangles of 0.5, so 1. Fewer than three points give 0, and the absolute value makes
// the winding irrelevant.
float FanArea(const std::vector<glm::vec2>& fan) {
  float area = 0.0f;
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
    glm::vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
    area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
  }
  return area;
}

TEST_F(ImageTest, FillAmountStaysWithinZeroAndOne) {
  Image* image = ImageWidget("bar", {0, 0}, {100, 20})->GetComponent<Image>();
  struct Case {
    float set, expected;
  } cases[] = {{0.3f, 0.3f},
               {-0.5f, 0.0f},
               {1.7f, 1.0f},
               {0.0f, 0.0f},
               {1.0f, 1.0f},
               {std::numeric_limits<float>::infinity(), 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const Case& c : cases) {
    // NaN fails every ordered comparison, so a clamp made of < and > alone would let it through;
    // the table wants 0 for it.
    image->FillAmount(c.set);
    EXPECT_FLOAT_EQ(image->FillAmount(), c.expected) << "set " << c.set;
  }
}

TEST_F(ImageTest, FilledImagesUncoverThePartTheAmountSays) {
  using M = Image::FillMethod;
  using O = Image::FillOrigin;
  struct Case {
    const char* what;
    M method;
    O origin;
    bool clockwise;
    float amount;
    glm::vec2 boundsMin, boundsMax;  // of the uncovered part
  } cases[] = {
      {"left quarter", M::HORIZONTAL, O::LEFT, true, 0.25f, {0, 0}, {0.25f, 1}},
      {"right quarter", M::HORIZONTAL, O::RIGHT, true, 0.25f, {0.75f, 0}, {1, 1}},
      {"top half", M::VERTICAL, O::TOP, true, 0.5f, {0, 0.5f}, {1, 1}},
      {"clockwise from the bottom, half", M::RADIAL_360, O::BOTTOM, true, 0.5f, {0, 0}, {0.5f, 1}},
      {"anticlockwise from the top, quarter", M::RADIAL_360, O::TOP, false, 0.25f, {0, 0.5f}, {0.5f, 1}},
      {"clockwise from the left, three quarters", M::RADIAL_360, O::LEFT, true, 0.75f, {0, 0}, {1, 1}},
      {"full circle", M::RADIAL_360, O::RIGHT, true, 1.0f, {0, 0}, {1, 1}},
  };
  Image* image = ImageWidget("gauge", {0, 0}, {100, 100})->GetComponent<Image>();
  image->type = Image::Type::FILLED;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->FillAmount(c.amount);
    std::vector<glm::vec2> fan = image->FillFan();
    // Area and bounds work together: a right quarter also has area 0.25, but its points at x 1
    // break the left quarter's bound of 0.25.
    EXPECT_NEAR(FanArea(fan), c.amount, 1e-4f);
    for (glm::vec2 p : fan) {
      EXPECT_GE(p.x, c.boundsMin.x - 1e-5f);
      EXPECT_GE(p.y, c.boundsMin.y - 1e-5f);
      EXPECT_LE(p.x, c.boundsMax.x + 1e-5f);
      EXPECT_LE(p.y, c.boundsMax.y + 1e-5f);
    }
  }
  image->FillAmount(0.0f);
  EXPECT_TRUE(image->FillFan().empty());
  // The amount is still 0 from above, so the full area shows that a simple image ignores it.
  image->type = Image::Type::SIMPLE;  // only a filled image is cut
  EXPECT_NEAR(FanArea(image->FillFan()), 1.0f, 1e-5f);
}

}  // namespace

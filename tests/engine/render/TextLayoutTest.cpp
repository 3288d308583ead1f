/*
 * Checks text layout and glyph caching against a real font, and UTF-8 decoding on its own. The
 * layout tests pass a string, a rectangle and a style to TextLayout::Layout, then examine the
 * quads, lines, size and fit flag that come back. Positions are compared with tolerances, because
 * the visible glyphs do not fill their line exactly, while line breaks and fitting are checked
 * strictly. The y axis points up, so the top of a rectangle is its YMax.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "RenderTestSupport.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/TextLayout.hpp"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works with a font that did
  // not load. Each test gets its own fixture, and with it its own font.
  void SetUp() override { ASSERT_TRUE(font.Load(test::SourcePath("assets/Fonts/Comfortaa-Bold.ttf"))); }

  // The union of all quads. It needs at least one: with none, the starting extremes remain and the
  // size comes out hugely negative. The upper bounds start from lowest() because min() of a float
  // is a small positive number.
  static Rect Bounds(const TextLayoutResult& r) {
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    for (const GlyphQuad& q : r.quads) {
      x0 = std::min(x0, q.rect.x);
      y0 = std::min(y0, q.rect.y);
      x1 = std::max(x1, q.rect.XMax());
      y1 = std::max(y1, q.rect.YMax());
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  Font font;
};

TEST_F(TextLayoutTest, AlignsInsideTheRectangle) {
  const Rect rect{100, 200, 400, 300};
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
  };
  for (HorizontalAlign h : {HorizontalAlign::LEFT, HorizontalAlign::CENTER, HorizontalAlign::RIGHT})
    for (VerticalAlign v : {VerticalAlign::TOP, VerticalAlign::MIDDLE, VerticalAlign::BOTTOM}) {
      TextStyle style;
      style.fontSize = 40;
      style.horizontal = h;
      style.vertical = v;
      const TextLayoutResult r = TextLayout::Layout(font, "Hello", rect, style);
      const Rect b = Bounds(r);
      const std::string where = std::to_string(int(h)) + "/" + std::to_string(int(v));
      ASSERT_EQ(r.quads.size(), 5u) << where;
      if (h == HorizontalAlign::LEFT) {
        EXPECT_NEAR(b.x, rect.x, 4) << where;
      }
      if (h == HorizontalAlign::CENTER) {
        EXPECT_NEAR(b.x + b.width / 2, rect.x + rect.width / 2, 4) << where;
      }
      if (h == HorizontalAlign::RIGHT) {
        EXPECT_NEAR(b.XMax(), rect.XMax(), 4) << where;
      }
      if (v == VerticalAlign::TOP) {
        // The vertical tolerance is wider than the horizontal one, since a line also has room
        // above and below these letters. The containment checks further down allow no slack.
        EXPECT_NEAR(b.YMax(), rect.YMax(), 12) << where;
      }
      if (v == VerticalAlign::MIDDLE) {
        EXPECT_NEAR(b.y + b.height / 2, rect.y + rect.height / 2, 8) << where;
      }
      if (v == VerticalAlign::BOTTOM) {
        EXPECT_NEAR(b.y, rect.y, 12) << where;
      }
      EXPECT_GE(b.x, rect.x);
      EXPECT_LE(b.XMax(), rect.XMax());
      EXPECT_GE(b.y, rect.y);
      EXPECT_LE(b.YMax(), rect.YMax());
      // Whole pixels, for crisp glyphs.
      for (const GlyphQuad& q : r.quads) EXPECT_EQ(q.rect.x, std::round(q.rect.x));
    }
}

TEST_F(TextLayoutTest, BreaksAtNewlinesAndWrapsAtSpaces) {
  TextStyle style;
  style.fontSize = 20;
  const TextLayoutResult explicitBreaks =
      TextLayout::Layout(font, "one\n\nthree\r\nfour", {0, 0, 1000, 500}, style);
  // The empty line between the two newlines is kept, and \r\n counts as a single break.
  ASSERT_EQ(explicitBreaks.lines.size(), 4u);
  EXPECT_EQ(explicitBreaks.lines[1], U"");
  EXPECT_EQ(explicitBreaks.lines[3], U"four");

  const Rect narrow{0, 0, 120, 500};
  const TextLayoutResult wrapped =
      TextLayout::Layout(font, "the quick brown fox jumps over it", narrow, style);
  ASSERT_GT(wrapped.lines.size(), 2u);
  std::u32string joined;
  for (const auto& line : wrapped.lines) {
    EXPECT_FALSE(line.empty());
    EXPECT_NE(line.back(), U' ');
    // Putting one space back after each line must rebuild the sentence, which shows that wrapping
    // drops just the space at each break and loses no word.
    joined += line + U" ";
  }
  EXPECT_EQ(joined, U"the quick brown fox jumps over it ");
  EXPECT_LE(wrapped.width, narrow.width);
  for (const GlyphQuad& q : wrapped.quads) EXPECT_LE(q.rect.XMax(), narrow.XMax() + 1);

  // A word longer than the width is split; without wrapping a line stays whole.
  const TextLayoutResult split = TextLayout::Layout(font, "extraordinarily", {0, 0, 60, 500}, style);
  EXPECT_GT(split.lines.size(), 1u);
  style.wrap = false;
  const TextLayoutResult whole = TextLayout::Layout(font, "the quick brown fox", narrow, style);
  EXPECT_EQ(whole.lines.size(), 1u);
  // The unwrapped line is wider than the 120 pixels of the box, which is reported through fits and
  // not by breaking or cutting the text.
  EXPECT_FALSE(whole.fits);
}

TEST_F(TextLayoutTest, ShrinksToFitDownToTheMinimum) {
  TextStyle style;
  style.fontSize = 60;
  style.shrinkToFit = true;
  const Rect box{0, 0, 200, 60};
  const TextLayoutResult r = TextLayout::Layout(font, "a rather long caption here", box, style);
  EXPECT_TRUE(r.fits);
  EXPECT_LT(r.fontSize, 60);
  EXPECT_LE(r.height, box.height);
  // The next size up would not fit.
  TextStyle bigger = style;
  // Shrinking must be off here, or the layout would go back down to a size that fits and prove
  // nothing.
  bigger.shrinkToFit = false;
  bigger.fontSize = static_cast<float>(r.fontSize + 1);
  EXPECT_FALSE(TextLayout::Layout(font, "a rather long caption here", box, bigger).fits);
  // The fitted size is below 30, so this minimum stops the shrinking early and the text is
  // returned at 30 although it overflows.
  style.minFontSize = 30;
  const TextLayoutResult floor = TextLayout::Layout(font, "a rather long caption here", box, style);
  EXPECT_EQ(floor.fontSize, 30);
  EXPECT_FALSE(floor.fits);
}

TEST_F(TextLayoutTest, GlyphsAreCachedAndStayPutWhenPagesFill) {
  // The large size makes the alphabet need more than one page. Pending glyphs are applied before
  // any pixel is read, and the same pixel of A is read again after the other letters are in.
  GlyphAtlas& atlas = font.Atlas(300);
  const Glyph first = atlas.Get(U'A');
  atlas.ApplyPending();
  const RectInt where = first.texels;
  const Texture* page = atlas.Page(first.page);
  const Color32 inside = page->GetPixel32(where.x + where.width / 2, where.y + where.height / 3);
  for (char32_t c = U'B'; c <= U'Z'; ++c) atlas.Get(c);
  atlas.ApplyPending();
  EXPECT_GT(atlas.PageCount(), 1);
  EXPECT_EQ(atlas.Get(U'A').texels, where);
  EXPECT_EQ(atlas.Page(first.page)->GetPixel32(where.x + where.width / 2, where.y + where.height / 3),
            inside);
  // A space has no picture and so no page, but its advance still moves the text along.
  EXPECT_EQ(atlas.Get(U' ').page, -1);
  EXPECT_GT(atlas.Get(U' ').advance, 0);
}

// In these cases each rejected byte gives its own U+FFFD. C0 AF would decode to 2F, a slash that
// fits in one byte, so both bytes are replaced; ED A0 80 would give the surrogate D800, so all
// three are. A lead byte cut off by the end of the string gives one.
TEST(Utf8, DecodesAndReplacesInvalidBytes) {
  const struct {
    std::string in;
    std::u32string out;
  } cases[] = {{"abc", U"abc"},
               {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
               {"\xE2\x82\xAC\xF0\x9F\x8E\xB5", U"\u20AC\U0001F3B5"},
               {"a\xFFz", U"a\uFFFDz"},
               {"\xC3", U"\uFFFD"},
               {"\xC0\xAF", U"\uFFFD\uFFFD"},             // overlong
               {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}};  // surrogate
  for (const auto& c : cases) EXPECT_EQ(TextLayout::DecodeUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace engine

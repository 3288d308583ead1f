/*
 * Turns UTF-8 text into positioned glyph quads and hands them to a draw list. Layout() decodes the
 * text, breaks it into lines and measures them against the rectangle, repeating the last two steps
 * at smaller sizes when shrinking is allowed, then walks the lines again to place the glyphs.
 * Measuring and placing agree because both use the atlas of the same size. AddToDrawList() turns
 * the finished quads into vertices, batched by texture page.
 */
#include "engine/render/TextLayout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

namespace engine {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Kerning counts between neighbours only. Layout() moves its pen by the same sum, so a change here
// must be made there too or aligned lines shift.
int LineWidth(GlyphAtlas& atlas, std::u32string_view line) {
  int width = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    width += atlas.Get(line[i]).advance;
    if (i + 1 < line.size()) width += atlas.Kerning(line[i], line[i + 1]);
  }
  return width;
}

// The result points into the caller's text, which must outlive it.
std::u32string_view TrimEnd(std::u32string_view line) {
  while (!line.empty() && line.back() == U' ') line.remove_suffix(1);
  return line;
}

// Greedy breaking of one paragraph into lines no wider than maxWidth.
void BreakParagraph(GlyphAtlas& atlas, std::u32string_view paragraph, float maxWidth,
                    std::vector<std::u32string>& out) {
  std::u32string line;
  std::size_t i = 0;
  // Trailing spaces do not count, so a space at a break cannot push a word to the next line.
  const auto fits = [&](std::u32string_view candidate) {
    return static_cast<float>(LineWidth(atlas, TrimEnd(candidate))) <= maxWidth;
  };
  while (i < paragraph.size()) {
    // The next word with the spaces before it.
    std::size_t end = i;
    while (end < paragraph.size() && paragraph[end] == U' ') ++end;
    while (end < paragraph.size() && paragraph[end] != U' ') ++end;
    const std::u32string_view word = paragraph.substr(i, end - i);
    std::u32string candidate = line + std::u32string(word);
    // A word that does not fit a line with visible text closes that line and is tried again on an
    // empty one; only there is it split.
    if (fits(candidate) || TrimEnd(line).empty()) {
      if (!fits(candidate)) {
        // A word wider than the whole line: as many characters as fit, at least one.
        std::u32string piece = line;
        std::size_t k = i;
        while (k < end) {
          std::u32string next = piece + paragraph[k];
          // The first visible character is taken even when too wide, so each pass advances and the
          // loop ends at any width.
          if (!fits(next) && !TrimEnd(piece).empty()) break;
          piece = std::move(next);
          ++k;
        }
        out.emplace_back(TrimEnd(piece));
        line.clear();
        i = k;
        while (i < paragraph.size() && paragraph[i] == U' ' && line.empty()) ++i;
        continue;
      }
      line = std::move(candidate);
      i = end;
    } else {
      out.emplace_back(TrimEnd(line));
      line.clear();
      while (i < paragraph.size() && paragraph[i] == U' ') ++i;
    }
  }
  // Added even when empty, so a blank line in the text keeps its height.
  out.emplace_back(TrimEnd(line));
}

// Each newline starts a paragraph, so "a\n\nb" gives three lines and an empty text gives one.
// Measure() relies on there being at least one line when it subtracts 1 from the count.
std::vector<std::u32string> BreakLines(GlyphAtlas& atlas, const std::u32string& text, float maxWidth) {
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t newline = text.find(U'\n', start);
    std::u32string_view paragraph(text.data() + start,
                                  (newline == std::u32string::npos ? text.size() : newline) - start);
    if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
    BreakParagraph(atlas, paragraph, maxWidth, lines);
    if (newline == std::u32string::npos) break;
    start = newline + 1;
  }
  return lines;
}

struct Measured {
  std::vector<std::u32string> lines;
  int width = 0;
  float height = 0.0f;
  bool fits = false;
};

Measured Measure(GlyphAtlas& atlas, const std::u32string& text, const Rect& rect, const TextStyle& style) {
  Measured m;
  // An infinite width turns wrapping off while newlines still break.
  m.lines = BreakLines(atlas, text, style.wrap ? rect.width : std::numeric_limits<float>::infinity());
  for (const auto& line : m.lines) m.width = std::max(m.width, LineWidth(atlas, line));
  // The line step applies between baselines only. With ascender 12, descender -4, step 20 and
  // three lines the height is 16 + 2 * 20 = 56.
  const float step = static_cast<float>(atlas.LineHeight()) * style.lineSpacing;
  m.height = static_cast<float>(atlas.Ascender() - atlas.Descender()) +
             step * static_cast<float>(m.lines.size() - 1);
  m.fits = m.height <= rect.height && static_cast<float>(m.width) <= rect.width;
  return m;
}

}  // namespace

// The lead byte gives the length and each following byte adds six bits: C3 A9 becomes (3 << 6) |
// 0x29 = U+00E9.
std::u32string TextLayout::DecodeUtf8(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? b0 : length == 2 ? (b0 & 0x1F) : length == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= s.size();
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char b = byte(i + static_cast<std::size_t>(k));
      valid = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t MIN_FOR_LENGTH[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (cp < MIN_FOR_LENGTH[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
      valid = false;
    out.push_back(valid ? cp : REPLACEMENT);
    // A bad sequence skips one byte only, so decoding resumes at the next possible lead byte. The
    // overlong C0 80 thus gives two replacement characters.
    i += valid ? static_cast<std::size_t>(length) : 1;
  }
  return out;
}

TextLayoutResult TextLayout::Layout(Font& font, std::string_view utf8, const Rect& rect,
                                    const TextStyle& style) {
  TextLayoutResult result;
  if (!font.Loaded()) return result;
  const std::u32string text = DecodeUtf8(utf8);
  int size = std::clamp(static_cast<int>(std::lround(style.fontSize)), 1, Font::MAX_PIXEL_SIZE);
  Measured m = Measure(font.Atlas(size), text, rect, style);
  if (!m.fits && style.shrinkToFit) {
    // The largest size that fits, by bisection between the smallest allowed and the asked size.
    int low = std::clamp(static_cast<int>(std::lround(style.minFontSize)), 1, size), high = size - 1;
    // Stays at the smallest size when nothing fits, and the result then reports fits as false.
    // With sizes 10 to 19 and 13 the largest that fits, the loop tries 14, 11, 12 and 13.
    int best = low;
    while (low <= high) {
      const int mid = (low + high) / 2;
      if (Measure(font.Atlas(mid), text, rect, style).fits) {
        best = mid;
        low = mid + 1;
      } else {
        high = mid - 1;
      }
    }
    size = best;
    m = Measure(font.Atlas(size), text, rect, style);
  }
  GlyphAtlas& atlas = font.Atlas(size);
  result.fontSize = size;
  result.width = static_cast<float>(m.width);
  result.height = m.height;
  result.fits = m.fits;

  const float step = static_cast<float>(atlas.LineHeight()) * style.lineSpacing;
  // Y grows upwards, and this is the baseline of the top line. For a 56 high block in a rectangle
  // from 0 to 100 with ascender 12, the middle case gives 78 - 12 = 66.
  float firstBaseline = rect.YMax() - static_cast<float>(atlas.Ascender());
  if (style.vertical == VerticalAlign::MIDDLE)
    firstBaseline = rect.y + 0.5f * (rect.height + m.height) - static_cast<float>(atlas.Ascender());
  else if (style.vertical == VerticalAlign::BOTTOM)
    firstBaseline =
        rect.y - static_cast<float>(atlas.Descender()) + step * static_cast<float>(m.lines.size() - 1);
  for (std::size_t li = 0; li < m.lines.size(); ++li) {
    const std::u32string& line = m.lines[li];
    const float lineWidth = static_cast<float>(LineWidth(atlas, line));
    float x = rect.x;
    if (style.horizontal == HorizontalAlign::CENTER) x = rect.x + 0.5f * (rect.width - lineWidth);
    if (style.horizontal == HorizontalAlign::RIGHT) x = rect.XMax() - lineWidth;
    int pen = static_cast<int>(std::lround(x));
    // Rounded from the exact position for each line, so the error of a fractional step does not
    // add up down the block.
    const int baseline = static_cast<int>(std::lround(firstBaseline - step * static_cast<float>(li)));
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Glyph& g = atlas.Get(line[i]);
      // A glyph without a page gives no quad but still moves the pen.
      if (g.page >= 0) {
        const Texture* page = atlas.Page(g.page);
        const float pw = static_cast<float>(page->Width()), ph = static_cast<float>(page->Height());
        GlyphQuad quad;
        quad.rect = {static_cast<float>(pen + g.left), static_cast<float>(baseline + g.bottom),
                     static_cast<float>(g.width), static_cast<float>(g.height)};
        quad.uv = {static_cast<float>(g.texels.x) / pw, static_cast<float>(g.texels.y) / ph,
                   static_cast<float>(g.width) / pw, static_cast<float>(g.height) / ph};
        quad.texture = page;
        result.quads.push_back(quad);
      }
      pen += g.advance;
      if (i + 1 < line.size()) pen += atlas.Kerning(line[i], line[i + 1]);
    }
  }
  // Moved only now, since the loop above reads the lines.
  result.lines = std::move(m.lines);
  atlas.ApplyPending();
  return result;
}

void TextLayout::AddToDrawList(DrawList& list, const TextLayoutResult& layout, const Color& color,
                               const DrawOptions& options, const glm::mat4* world) {
  // All pages of one text share its sort point, so they stay together in the draw order.
  DrawOptions shared = options;
  // A sort point set by the caller wins; otherwise it is the centre of the box around all quads,
  // in world space when a matrix is given.
  if (!shared.sortPoint && !layout.quads.empty()) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const GlyphQuad& q : layout.quads) {
      lo = glm::min(lo, glm::vec2(q.rect.x, q.rect.y));
      hi = glm::max(hi, glm::vec2(q.rect.XMax(), q.rect.YMax()));
    }
    const glm::vec3 centre(0.5f * (lo + hi), 0.0f);
    shared.sortPoint = world ? glm::vec3(*world * glm::vec4(centre, 1.0f)) : centre;
  }
  std::vector<Vertex> vertices;
  const auto flush = [&](const Texture* texture) {
    if (!vertices.empty()) list.AddQuads(vertices, texture, color, shared);
    vertices.clear();
  };
  const Texture* current = nullptr;
  for (const GlyphQuad& q : layout.quads) {
    // Only consecutive quads share a batch: pages A, A, B, A make three. The first flush has no
    // vertices and adds nothing.
    if (q.texture != current) {
      flush(current);
      current = q.texture;
    }
    // Four vertices per quad, counter-clockwise from the lower left; the same factors pick the
    // position and the texture corner.
    const glm::vec2 corners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (const glm::vec2& c : corners) {
      Vertex v;
      v.position = {q.rect.x + c.x * q.rect.width, q.rect.y + c.y * q.rect.height, 0.0f};
      if (world) v.position = glm::vec3(*world * glm::vec4(v.position, 1.0f));
      v.uv = {q.uv.x + c.x * q.uv.width, q.uv.y + c.y * q.uv.height};
      vertices.push_back(v);
    }
  }
  // The last batch has no page change after it to flush it.
  flush(current);
}

}  // namespace engine

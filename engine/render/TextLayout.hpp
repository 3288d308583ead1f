#pragma once
// Lays text out in a rectangle and turns it into textured quads for a DrawList.
//
// Units are pixels of the font size (y up). In a canvas pass they are target pixels; for world
// space, the world matrix given to AddToDrawList maps them (scale included).
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/Color.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Rect.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

enum class HorizontalAlign { LEFT, CENTER, RIGHT };
enum class VerticalAlign { TOP, MIDDLE, BOTTOM };

struct TextStyle {
  float fontSize = 32.0f;
  HorizontalAlign horizontal = HorizontalAlign::LEFT;
  VerticalAlign vertical = VerticalAlign::TOP;
  // Breaks lines at spaces (inside a word that is wider than the rectangle) to fit the width;
  // "\n" always breaks.
  bool wrap = true;
  // Steps the size down (to minFontSize at most) until the text fits the rectangle.
  bool shrinkToFit = false;
  float minFontSize = 8.0f;
  float lineSpacing = 1.0f;  // times the font's line height
};

struct GlyphQuad {
  Rect rect;  // where the glyph is drawn
  Rect uv;    // the glyph's part of the page, 0..1
  const Texture* texture = nullptr;
};

struct TextLayoutResult {
  std::vector<GlyphQuad> quads;
  std::vector<std::u32string> lines;
  int fontSize = 0;     // the size used, after any shrinking
  float width = 0.0f;   // of the widest line
  float height = 0.0f;  // from the first line's ascender to the last line's descender
  bool fits = true;     // whether the text fits the rectangle
};

class TextLayout {
 public:
  // Needs a loaded font; glyph positions are whole pixels.
  static TextLayoutResult Layout(Font& font, std::string_view utf8, const Rect& rect, const TextStyle& style);
  // One item per glyph page, tinted with the colour; positions mapped by world when given.
  static void AddToDrawList(DrawList& list, const TextLayoutResult& layout, const Color& color,
                            const DrawOptions& options = {}, const glm::mat4* world = nullptr);
  // Invalid bytes become U+FFFD.
  static std::u32string DecodeUtf8(std::string_view utf8);
};

}  // namespace engine

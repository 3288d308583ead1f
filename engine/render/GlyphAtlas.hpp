#pragma once
// The glyphs of one font at one pixel size, rendered on first use into texture pages.
//
// Pages are white with the glyph coverage as alpha. Glyphs never move once placed, so quads made
// earlier stay valid; a full page starts another. Pages that received glyphs need ApplyPending()
// before they are drawn (the text layout does it).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Rect.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class Font;

struct Glyph {
  // The bitmap's size and its offset from the pen position on the baseline to its bottom-left
  // corner, in pixels (y up); empty glyphs (spaces) have no bitmap.
  int width = 0;
  int height = 0;
  int left = 0;
  int bottom = 0;
  int advance = 0;
  int page = -1;
  RectInt texels;  // where the bitmap sits in its page
};

class GlyphAtlas {
 public:
  GlyphAtlas(Font& font, int pixelSize);

  // Distances from the baseline in pixels (descender is negative) and the baseline-to-baseline step.
  int Ascender() const { return ascender_; }
  int Descender() const { return descender_; }
  int LineHeight() const { return lineHeight_; }

  const Glyph& Get(char32_t codepoint);
  // The pen adjustment between two characters, in pixels.
  int Kerning(char32_t left, char32_t right);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  const Texture* Page(int page) const { return pages_[static_cast<std::size_t>(page)].get(); }
  void ApplyPending();

 private:
  bool Place(int width, int height, int& page, RectInt& where);

  Font& font_;
  int pixelSize_;
  int ascender_ = 0;
  int descender_ = 0;
  int lineHeight_ = 0;
  int pageSize_ = 256;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<std::unique_ptr<Texture>> pages_;
  std::vector<bool> dirty_;
  // Shelf packing on the newest page: the shelf's bottom row, its height and the next free column.
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  int cursorX_ = 0;
};

}  // namespace engine

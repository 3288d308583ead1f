/*
 * Renders the glyphs of one font size on first request and packs them in rows onto square texture
 * pages. Get answers from its cache or renders the glyph, has Place reserve a padded cell, copies
 * the coverage in and marks the page dirty; ApplyPending later applies the dirty pages. The
 * FreeType face is shared with the font's other atlases, so its pixel size is set again before
 * glyphs are loaded or kerning is read.
 */
#include "engine/render/GlyphAtlas.hpp"

#include <algorithm>

#include "engine/render/Font.hpp"
#include "engine/render/FontFace.hpp"

namespace engine {
namespace {

constexpr int PADDING = 2;  // empty texels around each glyph, so filtering never reaches a neighbour

// Rounds 26.6 fixed point to the nearest pixel: 96 (1.5 pixels) gives 128 >> 6 = 2, while 95 gives
// 1.
int Pixels26(FT_Pos value) {
  return static_cast<int>((value + 32) >> 6);
}

}  // namespace

GlyphAtlas::GlyphAtlas(Font& font, int pixelSize) : font_(font), pixelSize_(pixelSize) {
  FT_Face face = font_.face_->face;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize_));
  ascender_ = Pixels26(face->size->metrics.ascender);
  descender_ = Pixels26(face->size->metrics.descender);
  lineHeight_ = Pixels26(face->size->metrics.height);
  // Small pages keep memory low for large sizes; a page still takes the largest glyph.
  int size = 256;
  while (size < pixelSize_ * 8 && size < 512) size *= 2;
  while (size < pixelSize_ * 3 / 2 + 2 * PADDING) size *= 2;
  // Size 20 keeps 256, size 48 wants 384 and gets 512, and size 512 gets 1024 because its largest
  // glyph is taken as 772 with padding.
  pageSize_ = size;
}

const Glyph& GlyphAtlas::Get(char32_t codepoint) {
  const auto found = glyphs_.find(codepoint);
  if (found != glyphs_.end()) return found->second;
  Glyph glyph;
  FT_Face face = font_.face_->face;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize_));
  // A character the font lacks gives index 0, the font's missing-glyph shape.
  const FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.advance = Pixels26(slot->advance.x);
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    // A bitmap 10 rows high whose top is 8 above the baseline gives -2, a descender.
    glyph.bottom = slot->bitmap_top - glyph.height;
    if (glyph.width > 0 && glyph.height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY &&
        Place(glyph.width, glyph.height, glyph.page, glyph.texels)) {
      Texture& page = *pages_[static_cast<std::size_t>(glyph.page)];
      for (int row = 0; row < glyph.height; ++row) {
        // Bitmap rows run top to bottom.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        // Page rows run upwards, so the bitmap is flipped: with texels.y 2 and height 10, row 0
        // lands on y 11.
        const int y = glyph.texels.y + glyph.height - 1 - row;
        for (int x = 0; x < glyph.width; ++x) page.SetPixel32(glyph.texels.x + x, y, {255, 255, 255, src[x]});
      }
      dirty_[static_cast<std::size_t>(glyph.page)] = true;
    } else {
      // Nothing to draw, as for a space or a glyph too large for a page. The advance is kept, so
      // the pen still moves.
      glyph.width = glyph.height = 0;
      glyph.page = -1;
    }
  }
  // A failed load is cached too, as an empty glyph without advance. References into the map stay
  // valid as it grows.
  return glyphs_.emplace(codepoint, glyph).first->second;
}

int GlyphAtlas::Kerning(char32_t left, char32_t right) {
  FT_Face face = font_.face_->face;
  if (!FT_HAS_KERNING(face)) return 0;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize_));
  FT_Vector delta{};
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                     &delta) != 0)
    return 0;
  return Pixels26(delta.x);
}

bool GlyphAtlas::Place(int width, int height, int& page, RectInt& where) {
  const int w = width + 2 * PADDING, h = height + 2 * PADDING;
  if (w > pageSize_ || h > pageSize_) return false;
  // The cell does not fit in the rest of the row, so a new shelf starts above the tallest cell of
  // this one.
  if (pages_.empty() || cursorX_ + w > pageSize_) {
    shelfY_ += shelfHeight_;
    shelfHeight_ = 0;
    cursorX_ = 0;
  }
  if (pages_.empty() || shelfY_ + h > pageSize_) {
    pages_.push_back(std::make_unique<Texture>(pageSize_, pageSize_, Color32{255, 255, 255, 0}));
    dirty_.push_back(false);
    shelfY_ = shelfHeight_ = cursorX_ = 0;
  }
  page = static_cast<int>(pages_.size()) - 1;
  where = {cursorX_ + PADDING, shelfY_ + PADDING, width, height};
  cursorX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void GlyphAtlas::ApplyPending() {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (dirty_[i]) {
      pages_[i]->Apply();
      dirty_[i] = false;
    }
}

}  // namespace engine

/*
 * Reads a whole font file into memory and opens it with FreeType, then makes one atlas per pixel
 * size over that single face when asked. A load builds the new face completely before swapping it
 * in, so a failed one leaves the previous face and atlases as they were.
 */
#include "engine/render/Font.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.hpp"
#include "engine/render/FontFace.hpp"

namespace engine {

Font::Font() = default;

Font::~Font() {
  atlases_.clear();
  face_.reset();
}

bool Font::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("Font: cannot open " + path);
    return false;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return LoadFromMemory(std::move(bytes), path);
}

bool Font::LoadFromMemory(std::vector<std::uint8_t> bytes, std::string_view name) {
  auto face = std::make_unique<Face>();
  face->bytes = std::move(bytes);
  if (FT_Init_FreeType(&face->library) != 0) {
    Log::Error("Font: FreeType did not start");
    return false;
  }
  if (face->bytes.empty() ||
      FT_New_Memory_Face(face->library, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0,
                         &face->face) != 0) {
    Log::Error("Font: cannot read " + std::string(name));
    return false;
  }
  // The old atlases hold glyphs of the previous face. Dropping them ends every GlyphAtlas
  // reference and page pointer handed out before.
  atlases_.clear();
  face_ = std::move(face);
  name_ = std::string(name);
  return true;
}

bool Font::Loaded() const {
  return face_ && face_->face;
}

GlyphAtlas& Font::Atlas(int pixelSize) {
  // Clamped before the lookup, so sizes 0 and 1 share one atlas.
  pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
  auto& atlas = atlases_[pixelSize];
  if (!atlas) atlas = std::make_unique<GlyphAtlas>(*this, pixelSize);
  return *atlas;
}

}  // namespace engine

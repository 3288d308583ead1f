#pragma once
// A TrueType/OpenType font read with FreeType, with one glyph atlas per pixel size.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GlyphAtlas.hpp"

namespace engine {

class Font {
 public:
  static constexpr int MAX_PIXEL_SIZE = 512;

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // On failure the font stays unloaded and the reason is logged.
  bool Load(const std::string& path);
  bool LoadFromMemory(std::vector<std::uint8_t> bytes, std::string_view name = "memory");
  bool Loaded() const;
  const std::string& Name() const { return name_; }

  // The atlas of glyphs rendered at the size (clamped to 1..MAX_PIXEL_SIZE), made on first use.
  // Requires Loaded().
  GlyphAtlas& Atlas(int pixelSize);

 private:
  friend class GlyphAtlas;
  struct Face;

  std::unique_ptr<Face> face_;
  std::string name_;
  std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace engine

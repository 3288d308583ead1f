#pragma once
// A font of the resources store ("@Fonts/Comfortaa-Bold", a .ttf or .otf file).
#include "engine/assets/Resources.hpp"
#include "engine/render/Font.hpp"

namespace engine {

class FontAsset : public Asset {
 public:
  static constexpr const char* DEFAULT_PATH = "Fonts/Comfortaa-Bold";

  Font font;

  // The font of texts that name none; null (with one warning) when the store has no such font.
  static FontAsset* Default();
  // Registers the ".ttf" and ".otf" loader with the resources store.
  static void RegisterLoader();
};

}  // namespace engine

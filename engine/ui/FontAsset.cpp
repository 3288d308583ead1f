/*
 * Loads font files for the resources store and looks up the default font. Default remembers the
 * outcome, even a failure, until the resources root changes, so the loader has to be registered
 * before the first call.
 */
#include "engine/ui/FontAsset.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {

FontAsset* FontAsset::Default() {
  // Looked up once per resources folder, so a missing font is not searched for every frame.
  static std::string lookedIn;
  static bool looked = false;
  // Owns the font behind the raw pointer that Default returns; a lookup under a new root replaces
  // it.
  static std::shared_ptr<FontAsset> font;
  if (!looked || lookedIn != Resources::Root()) {
    looked = true;
    lookedIn = Resources::Root();
    font = Resources::Load<FontAsset>(DEFAULT_PATH);
    if (!font)
      Log::Warning(std::string("Texts have no font: '") + DEFAULT_PATH + "' is not in the resources");
  }
  return font.get();
}

void FontAsset::RegisterLoader() {
  Resources::RegisterLoader<FontAsset>(
      {".ttf", ".otf"}, [](const std::string& bytes, const std::string& path, std::string& error) {
        auto asset = std::make_shared<FontAsset>();
        if (!asset->font.LoadFromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), path)) {
          error = "not a readable font";
          return std::shared_ptr<Asset>();
        }
        return std::static_pointer_cast<Asset>(asset);
      });
}

}  // namespace engine

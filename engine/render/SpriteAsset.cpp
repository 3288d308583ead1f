/*
 * Turns the bytes of a ".png" resource into a whole-texture sprite; a failed decode sets the error
 * text and returns a null asset.
 */
#include "engine/render/SpriteAsset.hpp"

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

void SpriteAsset::RegisterLoader() {
  Resources::RegisterLoader<SpriteAsset>(
      {".png"}, [](const std::string& bytes, const std::string& path, std::string& error) {
        auto texture = std::make_shared<Texture>();
        std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        if (!texture->LoadPngFromMemory(data, path)) {
          error = "not a readable PNG image";
          return std::shared_ptr<Asset>();
        }
        auto asset = std::make_shared<SpriteAsset>();
        // The sprite measures its visible outline here, so the pixels must be loaded first.
        asset->sprite = Sprite::FromTexture(std::move(texture));
        return std::static_pointer_cast<Asset>(asset);
      });
}

}  // namespace engine

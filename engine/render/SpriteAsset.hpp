#pragma once
// A sprite of the resources store: a PNG ("@Sprites/Star") as a whole-texture sprite with a
// centred pivot.
#include "engine/assets/Resources.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

class SpriteAsset : public Asset {
 public:
  Sprite sprite;

  // Registers the ".png" loader with the resources store.
  static void RegisterLoader();
};

}  // namespace engine

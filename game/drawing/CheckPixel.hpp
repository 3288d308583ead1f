#pragma once
// Counts the pure-white pixels of the filling area's render target: once before filling (the
// area's size) and once after the release (what is left uncovered).
#include <memory>

#include "engine/assets/Reflect.hpp"
#include "engine/render/Material.hpp"

namespace game {

class FillingSprite;

class CheckPixel : public engine::Behaviour {
 public:
  std::shared_ptr<engine::RenderTextureAsset> renderTexture;
  engine::Ref<FillingSprite> fillingSprite;
  ENGINE_REFLECT(CheckPixel, renderTexture, fillingSprite)

  static constexpr int SIZE = 128;

  void CheckingPixelFirst();
  void CheckingPixel();
  // The exactly-white pixels of the 128 x 128 block at the bottom-left of the target.
  float CountWhite() const;

 private:
  bool isDone = false;
};

}  // namespace game

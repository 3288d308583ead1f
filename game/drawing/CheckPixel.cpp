/*
 * Measures area by counting white pixels and adds the counts to FillingSprite's two totals, from
 * which its CompletionArea derives a percentage. CheckingPixelFirst supplies the full area and has
 * to come before CheckingPixel, which supplies the uncovered rest.
 */
#include "game/drawing/CheckPixel.hpp"

#include "engine/render/Texture.hpp"
#include "game/core/GameManager.hpp"
#include "game/drawing/FillingSprite.hpp"
#include "game/gameplay/LevelController.hpp"

namespace game {

float CheckPixel::CountWhite() const {
  if (!renderTexture) return 0.0f;
  const engine::RenderTexture& target = renderTexture->texture;
  // A smaller target cannot supply the whole block, so it counts as no area.
  if (target.Width() < SIZE || target.Height() < SIZE) return 0.0f;
  std::vector<engine::Color> pixels = target.ReadPixelsFloat({0, 0, SIZE, SIZE});
  float count = 0.0f;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const engine::Color& c = pixels[static_cast<std::size_t>(y * SIZE + x)];
      // The match is exact: one channel at 254/255 already rules a pixel out.
      if (c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f) count += 1.0f;
    }
  return count;
}

void CheckPixel::CheckingPixelFirst() {
  if (fillingSprite) fillingSprite->sizeAreaParent += CountWhite();
}

void CheckPixel::CheckingPixel() {
  // Added before the controller is called, so that its completion check can see the new total.
  if (fillingSprite) fillingSprite->sizeAreaFilling += CountWhite();
  GameManager* gm = GameManager::Instance();
  if (gm && gm->LevelController()) gm->LevelController()->CheckCompletionFilling();
}

}  // namespace game

#include "game/gameplay/MatchScore.hpp"

#include <algorithm>

namespace game {

float MatchScore::Closeness(float distance) {
  return 4.0f - std::max(0.0f, distance - FULL_DISTANCE);
}

MatchScore::Result MatchScore::Of(const Page& page) {
  Result result;
  result.shares = Shares(static_cast<int>(page.stickers.size()), page.usingFilling);
  result.stickers.assign(page.stickers.size(), std::nullopt);
  if (result.shares <= 0) return result;
  const float shares = static_cast<float>(result.shares);

  if (page.targeted) {
    // A quarter of the truncated share, so that a perfect sticker (closeness 4) earns the share.
    const float weight = static_cast<float>(100 / result.shares) * 0.25f;
    for (std::size_t i = 0; i < page.stickers.size(); ++i) {
      const Sticker& sticker = page.stickers[i];
      if (!sticker.placed || !sticker.target) continue;
      float points = std::max(0.0f, Closeness(glm::distance(sticker.position, *sticker.target)) * weight);
      result.stickers[i] = points;
      result.total += points;
    }
  }

  if (page.usingFilling && page.filling) {
    const Filling& fill = *page.filling;
    // An area that measured no white pixel before filling cannot be shared out: it scores as
    // fully covered rather than dividing by zero.
    float covered = fill.whiteBefore > 0.0f ? (fill.whiteBefore - fill.whiteLeft) / fill.whiteBefore : 1.0f;
    result.total += covered * 100.0f / shares - COLOUR_BONUS;
    if (fill.rightColour) result.total += COLOUR_BONUS;
  }
  return result;
}

}  // namespace game

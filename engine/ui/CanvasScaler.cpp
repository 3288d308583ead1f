#include "engine/ui/CanvasScaler.hpp"

#include "engine/core/PortableMath.hpp"

#include <algorithm>

namespace engine {

float CanvasScaler::ScaleFactor(glm::vec2 screen) const {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  glm::vec2 ratio = screen / referenceResolution;
  if (screenMatchMode == ScreenMatchMode::EXPAND) return std::min(ratio.x, ratio.y);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Matching one side exactly is the common case, and needs no logarithms.
  if (match == 0.0f) return ratio.x;
  if (match == 1.0f) return ratio.y;
  return math::Exp2(math::Log2(ratio.x) * (1.0f - match) + math::Log2(ratio.y) * match);
}

}  // namespace engine

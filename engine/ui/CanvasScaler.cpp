#include "engine/ui/CanvasScaler.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactor(glm::vec2 screen) const {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  glm::vec2 ratio = screen / referenceResolution;
  if (screenMatchMode == ScreenMatchMode::EXPAND) return std::min(ratio.x, ratio.y);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(std::log2(ratio.x) * (1.0f - match) + std::log2(ratio.y) * match);
}

}  // namespace engine

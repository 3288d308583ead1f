#pragma once
// Scales a canvas laid out on a reference resolution to the screen. EXPAND takes the smaller of the
// width and height ratios, so the whole reference layout stays on screen whatever the window's
// shape (a portrait layout in a wide window is bounded by the height); MATCH_WIDTH_OR_HEIGHT blends
// the two ratios by matchWidthOrHeight (0 width, 1 height), geometrically.
#include <glm/glm.hpp>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/UiEnumCodec.hpp"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class ScreenMatchMode { EXPAND, MATCH_WIDTH_OR_HEIGHT };

  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::EXPAND;
  float matchWidthOrHeight = 0.0f;
  ENGINE_REFLECT(CanvasScaler, referenceResolution, screenMatchMode, matchWidthOrHeight)

  // Screen pixels per canvas unit for a screen of this size.
  float ScaleFactor(glm::vec2 screen) const;
};

ENGINE_UI_ENUM_CODEC(CanvasScaler::ScreenMatchMode, "EXPAND", "MATCH_WIDTH_OR_HEIGHT")

}  // namespace engine

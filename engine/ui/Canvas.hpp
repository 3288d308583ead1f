#pragma once
// The root of a widget tree, drawn over the scene. Canvas units map to screen pixels by the scale
// factor of a CanvasScaler on the same object (1 without one); canvas space has its origin at the
// bottom-left of the screen. Canvases draw by sortingOrder, then in the order they joined the scene.
#include <glm/glm.hpp>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;
  ENGINE_REFLECT(Canvas, sortingOrder)

  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // The canvas rectangle's size in canvas units (the screen divided by the scale factor).
  glm::vec2 Size() const;
  // No canvas above this one.
  bool IsRoot() const;

  // The size of the screen framebuffer in pixels, which every canvas covers.
  static glm::vec2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  }

  void OnCreate() override;
};

}  // namespace engine

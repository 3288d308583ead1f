#pragma once
// Places the children of its widget in a grid of equal cells, row by row from the top, centred
// in its rectangle; children added at any time take their cell on the next frame.
#include <glm/glm.hpp>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class GridLayout : public Behaviour {
 public:
  glm::vec2 cellSize{200.0f, 200.0f};
  glm::vec2 spacing{20.0f, 20.0f};
  int columns = 3;
  ENGINE_REFLECT(GridLayout, cellSize, spacing, columns)

  void OnEnable() override { Arrange(); }
  void OnLateFrame() override { Arrange(); }
  void Arrange();
};

}  // namespace engine

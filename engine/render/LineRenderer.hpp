#pragma once
// A polyline of points with a start and an end width, drawn in its material's colour.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/Material.hpp"

namespace engine {

class LineRenderer : public Drawable {
 public:
  std::vector<glm::vec3> positions{glm::vec3(0.0f), glm::vec3(0.0f)};
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  std::shared_ptr<Material> material;
  glm::vec4 color{1.0f};
  int sortingOrder = 0;
  bool useWorldSpace = true;
  ENGINE_REFLECT(LineRenderer, positions, startWidth, endWidth, material, color, sortingOrder, useWorldSpace)

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // Grows with copies of the last point, or drops points from the end.
  void PositionCount(int count);
  void SetPosition(int index, const glm::vec3& position);
  glm::vec3 GetPosition(int index) const;

  void Draw(DrawList& list, const CameraParams& camera) override;

 private:
  std::vector<glm::vec3> scratch_;
};

}  // namespace engine

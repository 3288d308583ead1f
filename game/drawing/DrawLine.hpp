#pragma once
// Free-hand lines over the diary page during a level's drawing phase: each stroke that starts on
// the drawing area becomes a line object with the material and width chosen on the HUD.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "engine/assets/Template.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"

namespace game {

class DrawLine : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Template> linePrefab;
  engine::Ref<engine::Object> currentLine;
  engine::Ref<engine::LineRenderer> lineRenderer;
  int layer = 0;  // layer mask of the drawing area's colliders
  std::vector<glm::vec3> fingerPositions;
  ENGINE_REFLECT(DrawLine, linePrefab, layer)

  void OnFrame() override;
  void DeleteAllLine();
  void CreateLine();
  void UpdateLine(glm::vec2 newFingerPos);

  // The lines drawn since the last level load (for the dump and tests).
  const std::vector<engine::Ref<engine::Object>>& Lines() const { return listLine; }

 private:
  glm::vec3 PointerWorld() const;
  std::vector<engine::Ref<engine::Object>> listLine;
  bool insideArea = false;
  engine::Ray ray;  // the pointer ray of this frame
  engine::RaycastHit hit;
};

}  // namespace game

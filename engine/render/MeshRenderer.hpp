#pragma once
// Draws a mesh with its vertex colours, or in its material's colour and texture.
#include <memory>

#include "engine/assets/Reflect.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class MeshRenderer : public Drawable {
 public:
  std::shared_ptr<Material> material;
  int sortingOrder = 0;
  bool depthTest = false;
  // A template can ask for a flat rectangle in the object's XY plane (its texture repeated
  // `uvRepeat` times) instead of giving a mesh in code.
  glm::vec2 quadSize{0.0f};
  glm::vec2 uvRepeat{1.0f};
  ENGINE_REFLECT(MeshRenderer, material, sortingOrder, depthTest, quadSize, uvRepeat)

  Mesh mesh;

  void Draw(DrawList& list, const CameraParams& camera) override;
};

}  // namespace engine

/*
 * Submits a mesh under the object's world matrix, first filling it with a flat quad centred on the
 * origin when it has no vertices and quadSize is positive both ways.
 */
#include "engine/render/MeshRenderer.hpp"

namespace engine {

void MeshRenderer::Draw(DrawList& list, const CameraParams&) {
  // Once built, the quad stays: later changes to quadSize or uvRepeat show only after the mesh's
  // vertices are cleared.
  if (mesh.vertices.empty() && quadSize.x > 0.0f && quadSize.y > 0.0f) {
    glm::vec2 h = quadSize * 0.5f;
    mesh.vertices = {{-h.x, -h.y, 0.0f}, {h.x, -h.y, 0.0f}, {h.x, h.y, 0.0f}, {-h.x, h.y, 0.0f}};
    mesh.uv = {{0.0f, 0.0f}, {uvRepeat.x, 0.0f}, {uvRepeat.x, uvRepeat.y}, {0.0f, uvRepeat.y}};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
  }
  if (mesh.vertices.empty() || mesh.triangles.empty()) return;
  DrawOptions options;
  options.sortingOrder = sortingOrder;
  options.layer = GetObject()->layer;
  options.depthTest = depthTest;
  options.depthWrite = depthTest;
  glm::vec4 c = material ? material->color : glm::vec4(1.0f);
  list.AddMesh(mesh, GetTransform().WorldMatrix(),
               material && material->texture ? material->texture.get() : nullptr, ToColor(c), options);
}

}  // namespace engine

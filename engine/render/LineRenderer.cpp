/*
 * Hands the points to the draw list as one polyline, moving them to world space first when they
 * are stored relative to the object. The point accessors accept bad indices: setting one does
 * nothing and getting one returns the origin.
 */
#include "engine/render/LineRenderer.hpp"

namespace engine {

void LineRenderer::PositionCount(int count) {
  if (count < 0) count = 0;
  // Taken before the resize, while back() is still the old last point; a line without points grows
  // with origins.
  glm::vec3 last = positions.empty() ? glm::vec3(0.0f) : positions.back();
  positions.resize(static_cast<std::size_t>(count), last);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  if (index >= 0 && index < PositionCount()) positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < PositionCount() ? positions[static_cast<std::size_t>(index)] : glm::vec3(0.0f);
}

void LineRenderer::Draw(DrawList& list, const CameraParams&) {
  if (positions.size() < 2) return;
  const std::vector<glm::vec3>* points = &positions;
  if (!useWorldSpace) {
    scratch_.clear();
    glm::mat4 world = GetTransform().WorldMatrix();
    for (const auto& p : positions) scratch_.push_back(glm::vec3(world * glm::vec4(p, 1.0f)));
    points = &scratch_;
  }
  PolylineStyle style;
  // Widths are not transformed, so the object's scale moves the points but does not thicken the
  // line.
  style.startWidth = startWidth;
  style.endWidth = endWidth;
  glm::vec4 c = material ? material->color * color : color;
  style.color = ToColor(c);
  DrawOptions options;
  options.sortingOrder = sortingOrder;
  options.layer = GetObject()->layer;
  list.AddPolyline(*points, style, options);
}

}  // namespace engine

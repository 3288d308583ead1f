/*
 * Draws the widget tree by collecting graphics into one DrawList and rendering it onto the target.
 * Widgets are visited in the order EventRouter lists them, each graphic receiving its slot's clip
 * rectangle. AddClipped() cuts a polygon against the four sides in turn before adding it.
 */
#include "engine/ui/CanvasRenderer.hpp"

#include "engine/ui/EventRouter.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

namespace {

// Keeps the part of a convex polygon on the inner side of one edge of the clip rectangle.
std::vector<Vertex> ClipEdge(const std::vector<Vertex>& in, int axis, float limit, bool keepBelow) {
  std::vector<Vertex> out;
  auto inside = [&](const Vertex& v) {
    return keepBelow ? v.position[axis] <= limit : v.position[axis] >= limit;
  };
  for (std::size_t i = 0; i < in.size(); ++i) {
    const Vertex& a = in[i];
    // The modulo closes the outline by joining the last corner to the first.
    const Vertex& b = in[(i + 1) % in.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) {
      // Exactly one end is inside, so the two coordinates differ and the divisor is not zero. From
      // 0 to 10 with a limit of 4, t is 0.4, and uv and colour are blended by the same amount.
      float t = (limit - a.position[axis]) / (b.position[axis] - a.position[axis]);
      Vertex v;
      v.position = glm::mix(a.position, b.position, t);
      v.uv = glm::mix(a.uv, b.uv, t);
      v.color = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                 a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
      out.push_back(v);
    }
  }
  return out;
}

}  // namespace

void CanvasRenderer::AddClipped(DrawList& list, std::vector<Vertex> polygon, const Texture* texture,
                                const Color& tint, const UiRect& clip) {
  if (clip.Empty()) return;
  for (int axis = 0; axis < 2 && polygon.size() >= 3; ++axis) {
    polygon = ClipEdge(polygon, axis, clip.min[axis], false);
    // Each cut works on the result of the previous one, and clipping stops once fewer than three
    // corners remain.
    if (polygon.size() >= 3) polygon = ClipEdge(polygon, axis, clip.max[axis], true);
  }
  if (polygon.size() < 3) return;
  DrawOptions options;
  options.sortPoint = glm::vec3(0.0f);  // submission order decides
  list.AddPolygon(polygon, texture, tint, options);
}

void CanvasRenderer::AddCanvases(DrawList& list) {
  // Submission order is drawing order, so this order decides what covers what.
  for (const WidgetSlot& slot : EventRouter::Widgets())
    for (const Graphic* graphic : slot.object->GetComponents<Graphic>())
      if (graphic->IsActiveAndEnabled()) graphic->Draw(list, slot.clip);
}

void CanvasRenderer::Render(Renderer& renderer, RenderTexture& target) {
  DrawList list;
  AddCanvases(list);
  if (!list.Empty()) renderer.RenderCanvas(list, target);
}

}  // namespace engine

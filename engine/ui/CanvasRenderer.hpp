#pragma once
// Draws the widget canvases over the scene: every enabled root canvas by sorting order, each
// widget in hierarchy order (a later sibling over an earlier one), in screen pixels, clipped by the
// masks above it.
#include <vector>

#include "engine/render/DrawList.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

class CanvasRenderer {
 public:
  // Adds the canvases of the current runtime to a list for Renderer::RenderCanvas.
  static void AddCanvases(DrawList& list);
  // Draws them over what the target holds (the screen after the camera pass).
  static void Render(Renderer& renderer, RenderTexture& target);

  // Adds the part of a convex polygon (screen pixels) inside the clip rectangle.
  static void AddClipped(DrawList& list, std::vector<Vertex> polygon, const Texture* texture,
                         const Color& tint, const UiRect& clip);
  static Color ToColor(glm::vec4 colour) { return {colour.r, colour.g, colour.b, colour.a}; }
};

}  // namespace engine

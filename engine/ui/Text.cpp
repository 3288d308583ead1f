/*
 * Draws the label as textured glyph quads clipped to the given rectangle. Draw finds the screen
 * scale of the widget, lays the string out at that size, then maps each glyph's corners to the
 * screen and hands them to the canvas renderer.
 */
#include "engine/ui/Text.hpp"

#include <cmath>

#include "engine/render/TextLayout.hpp"
#include "engine/ui/CanvasRenderer.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

// Indexed by the alignment's remainder and quotient by three, so the order of Text::Alignment
// matters: LOWER_LEFT is 6, giving 6 % 3 = 0 for LEFT and 6 / 3 = 2 for BOTTOM.
constexpr HorizontalAlign HORIZONTAL[] = {HorizontalAlign::LEFT, HorizontalAlign::CENTER,
                                          HorizontalAlign::RIGHT};
constexpr VerticalAlign VERTICAL[] = {VerticalAlign::TOP, VerticalAlign::MIDDLE, VerticalAlign::BOTTOM};

}  // namespace

void Text::Draw(DrawList& list, const UiRect& clip) const {
  glm::vec4 colour = DrawColor();
  const RectTransform* rect = Rect();
  FontAsset* asset = font ? font.get() : FontAsset::Default();
  if (text.empty() || colour.a <= 0.0f || !rect || !asset || !asset->font.Loaded()) return;
  const glm::mat3 toScreen = RectTransform::LocalToScreenOf(*GetObject());
  const UiRect local = rect->Rect();
  const float scale = glm::length(glm::vec2(toScreen[0]));  // screen pixels per local unit
  // The scale is a divisor further down, so a collapsed or broken transform draws nothing.
  if (scale <= 0.0f || !std::isfinite(scale)) return;

  auto index = static_cast<int>(alignment);
  TextStyle style;
  style.fontSize = fontSize * scale;
  style.horizontal = HORIZONTAL[index % 3];
  style.vertical = VERTICAL[index / 3];
  style.wrap = wrap;
  // Upright text is laid out straight in screen pixels, so glyphs land on whole pixels; turned or
  // skewed text is laid out at screen size in the widget's own frame and mapped.
  bool upright = std::abs(toScreen[0].y) < 1e-5f * scale && std::abs(toScreen[1].x) < 1e-5f * scale &&
                 std::abs(toScreen[1].y - scale) < 1e-5f * scale;
  // Stays the identity for upright text, whose box is already in screen pixels.
  glm::mat3 toTarget(1.0f);
  engine::Rect box;
  if (upright) {
    UiRect onScreen = local.Transformed(toScreen);
    box = {onScreen.min.x, onScreen.min.y, onScreen.Width(), onScreen.Height()};
  } else {
    box = {local.min.x * scale, local.min.y * scale, local.Width() * scale, local.Height() * scale};
    // Undoes the enlargement before mapping: at scale 2 a 100 unit width is laid out as 200
    // pixels, and x = 200 goes back to 100 before toScreen applies.
    toTarget = toScreen * RotationScale2D(0.0f, glm::vec2(1.0f / scale));
  }
  TextLayoutResult layout = TextLayout::Layout(asset->font, text, box, style);
  const Color drawn = CanvasRenderer::ToColor(colour);
  for (const GlyphQuad& q : layout.quads) {
    auto corner = [&](float x, float y, float u, float v) {
      Vertex vertex;
      vertex.position = glm::vec3(Apply2D(toTarget, {x, y}), 0.0f);
      vertex.uv = {u, v};
      return vertex;
    };
    CanvasRenderer::AddClipped(
        list,
        {corner(q.rect.x, q.rect.y, q.uv.x, q.uv.y), corner(q.rect.XMax(), q.rect.y, q.uv.XMax(), q.uv.y),
         corner(q.rect.XMax(), q.rect.YMax(), q.uv.XMax(), q.uv.YMax()),
         corner(q.rect.x, q.rect.YMax(), q.uv.x, q.uv.YMax())},
        q.texture, drawn, clip);
  }
}

}  // namespace engine

#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/PortableMath.hpp"
#include "engine/ui/CanvasRenderer.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;

// The point where a ray from the centre at `angle` (radians, counter-clockwise from +X) leaves the
// unit square.
glm::vec2 SquareEdge(float angle) {
  glm::vec2 d(math::Cos(angle), math::Sin(angle));
  float reach = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
  return glm::vec2(0.5f) + d * reach;
}

}  // namespace

float Image::FillAmount() const {
  // A template may hold any number; what shows is always within range.
  return std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
}

void Image::FillAmount(float amount) {
  fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

std::vector<glm::vec2> Image::FillFan() const {
  float amount = type == Type::FILLED ? FillAmount() : 1.0f;
  if (amount <= 0.0f) return {};
  if (type != Type::FILLED || fillMethod != FillMethod::RADIAL_360) {
    glm::vec2 lo(0.0f), hi(1.0f);
    bool vertical = type == Type::FILLED && fillMethod == FillMethod::VERTICAL;
    int axis = vertical ? 1 : 0;
    bool fromFar = vertical ? fillOrigin == FillOrigin::TOP : fillOrigin == FillOrigin::RIGHT;
    if (fromFar)
      lo[axis] = 1.0f - amount;
    else
      hi[axis] = amount;
    return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  }
  // Radial: a fan around the centre from the origin side, sweeping amount x 360 degrees.
  static constexpr float START[] = {-PI / 2, 0.0f, PI / 2, PI};  // by FillOrigin
  float start = START[static_cast<int>(fillOrigin) & 3];
  float direction = fillClockwise ? -1.0f : 1.0f;
  float sweep = amount * 2.0f * PI;
  std::vector<glm::vec2> fan{glm::vec2(0.5f), SquareEdge(start)};
  // Corners passed on the way, in sweep order.
  std::vector<float> passed;
  for (int i = 0; i < 4; ++i) {
    float corner = PI / 4 + static_cast<float>(i) * PI / 2;
    float along = std::fmod(direction * (corner - start) + 4.0f * PI, 2.0f * PI);
    if (along > 0.0f && along < sweep) passed.push_back(along);
  }
  std::sort(passed.begin(), passed.end());
  for (float along : passed) fan.push_back(SquareEdge(start + direction * along));
  fan.push_back(SquareEdge(start + direction * sweep));
  return fan;
}

void Image::Draw(DrawList& list, const UiRect& clip) const {
  glm::vec4 colour = DrawColor();
  const RectTransform* rect = Rect();
  if (colour.a <= 0.0f || !rect) return;
  const glm::mat3 toScreen = RectTransform::LocalToScreenOf(*GetObject());
  const UiRect local = rect->Rect();
  const Texture* texture = nullptr;
  glm::vec2 uvMin(0.0f), uvSize(1.0f), texels(0.0f);
  if (sprite && sprite->sprite.GetTexture() && !sprite->sprite.GetTexture()->Empty()) {
    const engine::Rect& r = sprite->sprite.TextureRect();
    texture = sprite->sprite.GetTexture();
    glm::vec2 size(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    uvMin = glm::vec2(r.x, r.y) / size;
    uvSize = glm::vec2(r.width, r.height) / size;
    texels = {r.width, r.height};
  }
  const Color drawn = CanvasRenderer::ToColor(colour);
  // A corner at a fraction of the rectangle, showing a fraction of the sprite.
  auto corner = [&](glm::vec2 at, glm::vec2 uv) {
    Vertex v;
    v.position = glm::vec3(Apply2D(toScreen, local.min + at * local.Size()), 0.0f);
    v.uv = uvMin + uv * uvSize;
    return v;
  };

  if (type == Type::SLICED && texture) {
    // Borders keep one canvas unit per sprite pixel unless the rectangle is too small for them.
    glm::vec2 size = local.Size();
    glm::vec2 lo(border.x, border.y), hi(border.z, border.w);
    for (int axis = 0; axis < 2; ++axis) {
      float sum = lo[axis] + hi[axis];
      if (sum > size[axis] && sum > 0.0f) {
        lo[axis] *= size[axis] / sum;
        hi[axis] *= size[axis] / sum;
      }
    }
    glm::vec2 at[4] = {{0, 0}, lo / size, 1.0f - hi / size, {1, 1}};
    glm::vec2 uv[4] = {{0, 0},
                       glm::vec2(border.x, border.y) / texels,
                       1.0f - glm::vec2(border.z, border.w) / texels,
                       {1, 1}};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        glm::vec2 a(at[x].x, at[y].y), b(at[x + 1].x, at[y + 1].y);
        glm::vec2 ua(uv[x].x, uv[y].y), ub(uv[x + 1].x, uv[y + 1].y);
        if (b.x <= a.x || b.y <= a.y) continue;
        CanvasRenderer::AddClipped(list,
                                   {corner(a, ua), corner({b.x, a.y}, {ub.x, ua.y}), corner(b, ub),
                                    corner({a.x, b.y}, {ua.x, ub.y})},
                                   texture, drawn, clip);
      }
    return;
  }

  std::vector<glm::vec2> fan = FillFan();
  if (fan.size() < 3) return;
  if (fan.size() == 4) {  // a rectangle
    CanvasRenderer::AddClipped(
        list,
        {corner(fan[0], fan[0]), corner(fan[1], fan[1]), corner(fan[2], fan[2]), corner(fan[3], fan[3])},
        texture, drawn, clip);
    return;
  }
  for (std::size_t i = 1; i + 1 < fan.size(); ++i)  // a radial fan need not be convex
    CanvasRenderer::AddClipped(
        list, {corner(fan[0], fan[0]), corner(fan[i], fan[i]), corner(fan[i + 1], fan[i + 1])}, texture,
        drawn, clip);
}

}  // namespace engine

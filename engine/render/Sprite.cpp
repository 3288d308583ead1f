#include "engine/render/Sprite.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Keeps the part of a convex polygon where dot(p, n) <= limit.
std::vector<glm::vec2> ClipHalfPlane(const std::vector<glm::vec2>& polygon, glm::vec2 n, float limit) {
  std::vector<glm::vec2> out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2 a = polygon[i];
    const glm::vec2 b = polygon[(i + 1) % polygon.size()];
    const float da = n.x * a.x + n.y * a.y - limit;
    const float db = n.x * b.x + n.y * b.y - limit;
    if (da <= 0) out.push_back(a);
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

}  // namespace

Sprite::Sprite(std::shared_ptr<const Texture> texture, const Rect& rect, glm::vec2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT) {
  RefreshOutline();
}

Sprite Sprite::FromTexture(std::shared_ptr<const Texture> texture, glm::vec2 pivot, float pixelsPerUnit) {
  const Rect rect{0.0f, 0.0f, texture ? static_cast<float>(texture->Width()) : 0.0f,
                  texture ? static_cast<float>(texture->Height()) : 0.0f};
  return Sprite(std::move(texture), rect, pivot, pixelsPerUnit);
}

void Sprite::RefreshOutline() {
  outline_.clear();
  if (!texture_ || rect_.width <= 0.0f || rect_.height <= 0.0f) return;
  outlineVersion_ = texture_->Version();
  // A texel's bilinear footprint reaches one texel past its square; one more texel of margin keeps
  // the outline conservative after rounding of the projected corners.
  constexpr float MARGIN = 2.0f;
  const int x0 = std::max(0, static_cast<int>(std::floor(rect_.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(rect_.y)));
  const int x1 = std::min(texture_->Width(), static_cast<int>(std::ceil(rect_.XMax())));
  const int y1 = std::min(texture_->Height(), static_cast<int>(std::ceil(rect_.YMax())));
  constexpr float INF = std::numeric_limits<float>::infinity();
  float minX = INF, maxX = -INF, minY = INF, maxY = -INF, minSum = INF, maxSum = -INF, minDiff = INF,
        maxDiff = -INF;
  // The texture measured each row's visible texels when it was applied; a row's span is taken as
  // wholly visible, which keeps the outline conservative.
  for (int y = y0; y < y1; ++y) {
    const Texture::RowSpan span = texture_->VisibleSpan(y);
    const int first = std::max(span.first, x0), last = std::min(span.last, x1 - 1);
    if (first > last) continue;
    const float fy = static_cast<float>(y) - rect_.y;
    const float fl = static_cast<float>(first) - rect_.x, fr = static_cast<float>(last) - rect_.x;
    minX = std::min(minX, fl);
    maxX = std::max(maxX, fr);
    minY = std::min(minY, fy);
    maxY = std::max(maxY, fy);
    minSum = std::min(minSum, fl + fy);
    maxSum = std::max(maxSum, fr + fy);
    minDiff = std::min(minDiff, fl - fy);
    maxDiff = std::max(maxDiff, fr - fy);
  }
  if (minX == INF) return;
  // The texel squares grown by MARGIN, bounded by the rectangle, cut by the diagonal bounds.
  const float left = std::max(0.0f, minX - MARGIN), right = std::min(rect_.width, maxX + 1.0f + MARGIN);
  const float bottom = std::max(0.0f, minY - MARGIN), top = std::min(rect_.height, maxY + 1.0f + MARGIN);
  std::vector<glm::vec2> polygon{{left, bottom}, {right, bottom}, {right, top}, {left, top}};
  polygon = ClipHalfPlane(polygon, {-1.0f, -1.0f}, -(minSum - 2.0f * MARGIN));
  polygon = ClipHalfPlane(polygon, {1.0f, 1.0f}, maxSum + 2.0f + 2.0f * MARGIN);
  polygon = ClipHalfPlane(polygon, {-1.0f, 1.0f}, -(minDiff - 1.0f - 2.0f * MARGIN));
  polygon = ClipHalfPlane(polygon, {1.0f, -1.0f}, maxDiff + 1.0f + 2.0f * MARGIN);
  for (glm::vec2& p : polygon) p = {p.x / rect_.width, p.y / rect_.height};
  outline_ = std::move(polygon);
}

}  // namespace engine

#include "engine/render/PolylineBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/PortableMath.hpp"

namespace engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

struct Builder {
  const PolylineStyle& style;
  std::vector<Vertex>& out;
  glm::vec3 normal;

  void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    for (const glm::vec3& p : {a, b, c}) out.push_back({p, {0.0f, 0.0f}, style.color});
  }

  // The side direction of a segment: perpendicular to it and to the band's normal.
  glm::vec3 Side(const glm::vec3& direction) const {
    glm::vec3 side = glm::cross(normal, direction);
    if (glm::length(side) < 1e-6f) side = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), direction);
    if (glm::length(side) < 1e-6f) side = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), direction);
    return glm::normalize(side);
  }

  // Triangles from the apex to an arc of the circle around centre: it starts at centre + from * radius
  // and turns by angle towards the unit vector `towards` (perpendicular to from).
  void Fan(const glm::vec3& apex, const glm::vec3& centre, const glm::vec3& from, const glm::vec3& towards,
           float angle, float radius) {
    const float perHalfTurn = static_cast<float>(std::max(1, style.roundSegments));
    const int segments = std::max(1, static_cast<int>(std::ceil(perHalfTurn * angle / PI)));
    glm::vec3 previous = centre + from * radius;
    for (int k = 1; k <= segments; ++k) {
      const float phi = angle * static_cast<float>(k) / static_cast<float>(segments);
      const glm::vec3 next = centre + (from * math::Cos(phi) + towards * math::Sin(phi)) * radius;
      Triangle(apex, previous, next);
      previous = next;
    }
  }
};

}  // namespace

void PolylineBuilder::Build(std::span<const glm::vec3> input, const PolylineStyle& style,
                            std::vector<Vertex>& out) {
  // Consecutive repeats add nothing and have no direction.
  std::vector<glm::vec3> points;
  for (const glm::vec3& p : input)
    if (points.empty() || glm::length(p - points.back()) > 1e-6f) points.push_back(p);
  if (points.empty()) return;
  const float normalLength = glm::length(style.normal);
  Builder builder{style, out,
                  normalLength > 0.0f ? style.normal / normalLength : glm::vec3(0.0f, 0.0f, -1.0f)};
  if (points.size() == 1) {
    // A line of no length (a tap on a drawing) shows as its caps alone: a dot, or a square.
    if (input.size() < 2 || style.cap == LineCap::BUTT) return;
    const float h = style.startWidth * 0.5f;
    if (h <= 0.0f) return;
    const glm::vec3 across = builder.Side(builder.Side(glm::vec3(1.0f, 0.0f, 0.0f)));
    const glm::vec3 up = builder.Side(across);
    const glm::vec3 p = points[0];
    if (style.cap == LineCap::ROUND) {
      builder.Fan(p, p, up, across, 2.0f * PI, h);
    } else {
      builder.Triangle(p + (up + across) * h, p + (across - up) * h, p - (up + across) * h);
      builder.Triangle(p + (up + across) * h, p - (up + across) * h, p + (up - across) * h);
    }
    return;
  }

  const std::size_t n = points.size();
  std::vector<float> along(n, 0.0f);
  for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
  std::vector<float> half(n);
  for (std::size_t i = 0; i < n; ++i)
    half[i] = 0.5f * std::max(0.0f, style.startWidth +
                                        (style.endWidth - style.startWidth) * along[i] / along[n - 1]);
  std::vector<glm::vec3> dir(n - 1), side(n - 1);
  std::vector<float> length(n - 1);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    length[k] = glm::length(points[k + 1] - points[k]);
    dir[k] = (points[k + 1] - points[k]) / length[k];
    side[k] = builder.Side(dir[k]);
  }

  // Corners of each segment's band on its +side (left) and -side (right), at its start and end.
  std::vector<glm::vec3> startLeft(n - 1), startRight(n - 1), endLeft(n - 1), endRight(n - 1);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    startLeft[k] = points[k] + side[k] * half[k];
    startRight[k] = points[k] - side[k] * half[k];
    endLeft[k] = points[k + 1] + side[k] * half[k + 1];
    endRight[k] = points[k + 1] - side[k] * half[k + 1];
  }

  // The gap on the outer side of a turn, filled after the bands.
  struct Joint {
    glm::vec3 apex, centre, outerEnd, outerStart, from, towards;
    float turn, radius;
  };
  std::vector<Joint> joints;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const glm::vec3 p = points[i];
    const float h = half[i];
    const glm::vec3 s0 = side[i - 1], s1 = side[i];
    const float turn = math::Acos(std::clamp(glm::dot(dir[i - 1], dir[i]), -1.0f, 1.0f));
    if (turn < 1e-3f) {
      // Straight on: both bands share the joint's corners.
      const glm::vec3 m = glm::normalize(s0 + s1);
      const float scale = h / std::max(1e-6f, glm::dot(m, s0));
      endLeft[i - 1] = startLeft[i] = p + m * scale;
      endRight[i - 1] = startRight[i] = p - m * scale;
      continue;
    }
    // Turning towards +side makes +side the inner side of the turn.
    const bool leftInner = glm::dot(dir[i], s0) > 0.0f;
    const float inner = leftInner ? 1.0f : -1.0f;
    glm::vec3& endInner = leftInner ? endLeft[i - 1] : endRight[i - 1];
    glm::vec3& startInner = leftInner ? startLeft[i] : startRight[i];
    glm::vec3& endOuter = leftInner ? endRight[i - 1] : endLeft[i - 1];
    glm::vec3& startOuter = leftInner ? startRight[i] : startLeft[i];
    const float halfTurn = 0.5f * turn;
    const float miterLength = h / std::max(1e-6f, math::Cos(halfTurn));
    const glm::vec3 bisector = s0 + s1;
    const glm::vec3 m = glm::length(bisector) > 1e-6f ? glm::normalize(bisector) : -dir[i - 1] * inner;
    // The inner corner where both bands' inner edges cross, as long as it lies on both segments;
    // otherwise the bands overlap on the inner side and the gap is filled from the joint point.
    glm::vec3 apex = p;
    if (h * math::Tan(halfTurn) <= std::min(length[i - 1], length[i])) {
      apex = p + m * (inner * miterLength);
      endInner = startInner = apex;
    }
    if (style.join == LineJoin::MITER && miterLength <= style.miterLimit * h) {
      endOuter = startOuter = p - m * (inner * miterLength);
      continue;
    }
    const glm::vec3 from = -inner * s0;
    const glm::vec3 to = -inner * s1;
    const glm::vec3 towardsRaw = to - from * glm::dot(from, to);
    const glm::vec3 towards = glm::length(towardsRaw) > 1e-6f ? glm::normalize(towardsRaw) : dir[i - 1];
    joints.push_back({apex, p, endOuter, startOuter, from, towards, turn, h});
  }

  for (std::size_t k = 0; k + 1 < n; ++k) {
    builder.Triangle(startLeft[k], startRight[k], endRight[k]);
    builder.Triangle(startLeft[k], endRight[k], endLeft[k]);
  }
  for (const Joint& joint : joints) {
    if (style.join == LineJoin::ROUND)
      builder.Fan(joint.apex, joint.centre, joint.from, joint.towards, joint.turn, joint.radius);
    else
      builder.Triangle(joint.apex, joint.outerEnd, joint.outerStart);
  }

  const auto cap = [&](const glm::vec3& p, const glm::vec3& backwards, const glm::vec3& s, float h) {
    if (h <= 0.0f) return;
    if (style.cap == LineCap::ROUND) {
      builder.Fan(p, p, s, backwards, PI, h);
    } else if (style.cap == LineCap::SQUARE) {
      const glm::vec3 a = p + s * h, b = p - s * h, c = b + backwards * h, d = a + backwards * h;
      builder.Triangle(a, b, c);
      builder.Triangle(a, c, d);
    }
  };
  cap(points[0], -dir[0], side[0], half[0]);
  cap(points[n - 1], dir[n - 2], side[n - 2], half[n - 1]);
}

}  // namespace engine

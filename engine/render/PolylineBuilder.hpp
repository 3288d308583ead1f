#pragma once
// Turns a polyline into triangles: a band whose width runs linearly from the start width to the end
// width along the line, with joins at the turns and caps at both ends.
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Color.hpp"
#include "engine/render/Vertex.hpp"

namespace engine {

enum class LineJoin { ROUND, MITER, BEVEL };
enum class LineCap { BUTT, ROUND, SQUARE };

struct PolylineStyle {
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color color{};
  LineJoin join = LineJoin::ROUND;
  LineCap cap = LineCap::ROUND;
  int roundSegments = 8;    // segments of a half turn, for round joins and caps
  float miterLimit = 4.0f;  // the longest miter, in half widths, before a miter join becomes a bevel
  // The band lies across this direction: widths are measured perpendicular to it and to the line.
  // The default faces a camera that looks along +Z.
  glm::vec3 normal{0.0f, 0.0f, -1.0f};
};

class PolylineBuilder {
 public:
  // Appends the triangles (three vertices each, in the style's colour) to out.
  static void Build(std::span<const glm::vec3> points, const PolylineStyle& style, std::vector<Vertex>& out);
};

}  // namespace engine

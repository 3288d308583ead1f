#pragma once
// The geometry of a 2D collider as convex pieces, the form Box2D takes: circles and
// counter-clockwise convex polygons of at most MAX_CORNERS corners. Also the checks that keep
// degenerate geometry out of Box2D (it asserts on it), and point tests for picking.
#include <cstddef>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

struct ShapePiece2D {
  bool circle = false;
  glm::vec2 center{0.0f};          // circles
  float radius = 0.0f;             // circles
  std::vector<glm::vec2> corners;  // polygons, counter-clockwise

  friend bool operator==(const ShapePiece2D&, const ShapePiece2D&) = default;
};

class Shape2D {
 public:
  static constexpr std::size_t MAX_CORNERS = 8;
  // Corners closer than this and radii below it are degenerate (Box2D's linear slop).
  static constexpr float MIN_EXTENT = 0.005f;
  // Coordinates beyond this are treated as broken input.
  static constexpr float MAX_COORDINATE = 1.0e6f;
  // Longest polygon outline accepted (splitting it costs the cube of its length).
  static constexpr std::size_t MAX_POLYGON_POINTS = 256;

  std::vector<ShapePiece2D> pieces;

  static Shape2D Box(glm::vec2 center, glm::vec2 size);
  static Shape2D Circle(glm::vec2 center, float radius);
  // A simple polygon in either winding, split into convex pieces when it is concave or long.
  // Empty, with `problem` set, when the outline is degenerate or crosses itself.
  static Shape2D Polygon(const std::vector<glm::vec2>& points, glm::vec2 offset, std::string& problem);

  // Mapped by `linear`, then moved by `translation`. A circle takes the largest scale of the map.
  Shape2D Transformed(const glm::mat2& linear, glm::vec2 translation) const;
  // The pieces Box2D can take: slivers below MIN_EXTENT are dropped. Empty, with `problem` set,
  // when nothing usable is left or some value is not finite or out of range.
  Shape2D Usable(std::string& problem) const;
  bool Contains(glm::vec2 point) const;

  friend bool operator==(const Shape2D&, const Shape2D&) = default;
};

}  // namespace engine

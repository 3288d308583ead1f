/*
 * Builds collider geometry as convex pieces and prepares it for Box2D. Polygon cleans an outline,
 * rejects crossings, makes it counter-clockwise and cuts it into triangles where one piece will
 * not do; Transformed maps the pieces, and Usable then drops what is too small. Counter-clockwise
 * order is the rule that ties the steps together, as the convexity, ear and containment tests all
 * read a positive cross product as "left". Corners are stored as floats, but these tests compute
 * in doubles to lose less to rounding.
 */
#include "engine/physics/Shape2D.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using DVec = glm::dvec2;

double Cross(DVec a, DVec b) {
  return a.x * b.y - a.y * b.x;
}
DVec D(glm::vec2 v) {
  return DVec(v);
}

bool Finite(glm::vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
bool InRange(glm::vec2 v) {
  return Finite(v) && std::abs(v.x) <= Shape2D::MAX_COORDINATE && std::abs(v.y) <= Shape2D::MAX_COORDINATE;
}

// Sums the cross products of successive corners, with the modulo closing the ring. The result is
// positive for counter-clockwise outlines: the unit square gives 1, and the same square reversed
// gives -1.
double SignedArea(const std::vector<glm::vec2>& ring) {
  double twice = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) twice += Cross(D(ring[i]), D(ring[(i + 1) % ring.size()]));
  return twice * 0.5;
}

// Drops corners where the outline runs on straight (or doubles back on itself without area).
void RemoveStraightCorners(std::vector<glm::vec2>& ring) {
  // Removing a corner changes the angles at its neighbours, and the index then steps past the
  // corner that moved into the gap, so passes repeat until one removes nothing.
  bool changed = true;
  while (changed && ring.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
      DVec a = D(ring[(i + ring.size() - 1) % ring.size()]), b = D(ring[i]),
           c = D(ring[(i + 1) % ring.size()]);
      DVec ab = b - a, bc = c - b;
      // Dividing the cross product by both lengths would give the sine of the turn, so the limit
      // does not depend on the size of the polygon. A zero-length edge gives 0 <= 0 and loses its
      // corner too.
      if (std::abs(Cross(ab, bc)) <= 1e-6 * glm::length(ab) * glm::length(bc)) {
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
}

int Orientation(DVec a, DVec b, DVec c) {
  double v = Cross(b - a, c - a);
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}
// This is only a bounding box test, so it answers correctly just for a point already known to lie
// on the line through a and b.
bool OnSegment(DVec a, DVec b, DVec p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}
// Whether two segments meet, touching included.
bool SegmentsMeet(DVec a, DVec b, DVec c, DVec d) {
  int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d), o3 = Orientation(c, d, a),
      o4 = Orientation(c, d, b);
  // Each segment has its ends on different sides of the other's line. The cases below cover an end
  // that lies exactly on the other segment, including overlaps along one line.
  if (o1 != o2 && o3 != o4) return true;
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
         (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

bool CrossesItself(const std::vector<glm::vec2>& ring) {
  std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      // The second condition is the pair of first and last edge, which meet at corner 0.
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
      if (SegmentsMeet(D(ring[i]), D(ring[(i + 1) % n]), D(ring[j]), D(ring[(j + 1) % n]))) return true;
    }
  return false;
}

// Needs a strict left turn at each corner, so clockwise rings and straight corners fail. Turns
// alone do not rule out an outline that winds around twice; Polygon checks for crossings before it
// asks.
bool IsConvex(const std::vector<glm::vec2>& ring) {
  std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    DVec a = D(ring[i]), b = D(ring[(i + 1) % n]), c = D(ring[(i + 2) % n]);
    if (Cross(b - a, c - b) <= 0.0) return false;
  }
  return true;
}

// Expects a counter-clockwise triangle. Points on its border count as inside, so a corner that
// merely touches a candidate ear blocks it.
bool InTriangle(DVec p, DVec a, DVec b, DVec c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// How close to equilateral a triangle is (1 for equilateral, towards 0 for slivers).
double Roundness(DVec a, DVec b, DVec c) {
  // Compares twice the area with the sum of the squared edges. An equilateral triangle of side 1
  // has 2 * sqrt(3) * 0.866 / 3 = 1; a right triangle with legs of 1 has 3.464 / 4, about 0.87.
  double edges = glm::dot(b - a, b - a) + glm::dot(c - b, c - b) + glm::dot(a - c, a - c);
  return edges > 0 ? 2.0 * std::sqrt(3.0) * Cross(b - a, c - a) / edges : 0.0;
}

// Ear clipping of a counter-clockwise simple outline, taking the roundest ear each time so that
// the pieces stay away from slivers.
bool Triangulate(const std::vector<glm::vec2>& ring, std::vector<ShapePiece2D>& out) {
  // Holds the indices of the corners not yet cut off. Each round scans them all for the best ear
  // and removes its tip, so an L-shaped outline of six corners ends as four triangles.
  std::vector<std::size_t> left(ring.size());
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
  while (left.size() >= 3) {
    // The value m means that no ear has been found.
    std::size_t m = left.size(), best = m;
    double bestRoundness = 0.0;
    for (std::size_t k = 0; k < m; ++k) {
      std::size_t ia = left[(k + m - 1) % m], ib = left[k], ic = left[(k + 1) % m];
      DVec a = D(ring[ia]), b = D(ring[ib]), c = D(ring[ic]);
      // An inward or straight corner cannot be the tip of an ear.
      if (Cross(b - a, c - b) <= 0) continue;
      bool blocked = false;
      for (std::size_t v : left)
        if (v != ia && v != ib && v != ic && InTriangle(D(ring[v]), a, b, c)) {
          blocked = true;
          break;
        }
      if (blocked) continue;
      double r = Roundness(a, b, c);
      if (best == m || r > bestRoundness) {
        best = k;
        bestRoundness = r;
      }
    }
    // Pieces already added stay in `out`; Polygon discards them when it sees false.
    if (best == m) return false;
    ShapePiece2D piece;
    piece.corners = {ring[left[(best + m - 1) % m]], ring[left[best]], ring[left[(best + 1) % m]]};
    out.push_back(std::move(piece));
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
    if (left.size() == 3) {
      DVec a = D(ring[left[0]]), b = D(ring[left[1]]), c = D(ring[left[2]]);
      // A remaining triangle without area is left out, which does not count as a failure.
      if (Cross(b - a, c - b) > 0) {
        ShapePiece2D last;
        last.corners = {ring[left[0]], ring[left[1]], ring[left[2]]};
        out.push_back(std::move(last));
      }
      break;
    }
  }
  return !out.empty();
}

bool PolygonUsable(const std::vector<glm::vec2>& corners) {
  if (corners.size() < 3 || corners.size() > Shape2D::MAX_CORNERS) return false;
  const double minSquared = static_cast<double>(Shape2D::MIN_EXTENT) * Shape2D::MIN_EXTENT;
  for (std::size_t i = 0; i < corners.size(); ++i)
    for (std::size_t j = i + 1; j < corners.size(); ++j) {
      // Compares all pairs, not just neighbours, since opposite corners of a narrow piece can also
      // be too close. The squared distance avoids a root.
      DVec d = D(corners[i]) - D(corners[j]);
      if (glm::dot(d, d) < minSquared) return false;
    }
  return IsConvex(corners) && SignedArea(corners) >= minSquared;
}

}  // namespace

Shape2D Shape2D::Box(glm::vec2 center, glm::vec2 size) {
  glm::vec2 h = size * 0.5f;
  ShapePiece2D piece;
  // Counter-clockwise from the lower left for a positive size. If just one component were negative
  // the order would be clockwise, and Usable would drop the piece.
  piece.corners = {center + glm::vec2(-h.x, -h.y), center + glm::vec2(h.x, -h.y),
                   center + glm::vec2(h.x, h.y), center + glm::vec2(-h.x, h.y)};
  return Shape2D{{std::move(piece)}};
}

Shape2D Shape2D::Circle(glm::vec2 center, float radius) {
  ShapePiece2D piece;
  piece.circle = true;
  piece.center = center;
  piece.radius = radius;
  return Shape2D{{std::move(piece)}};
}

Shape2D Shape2D::Polygon(const std::vector<glm::vec2>& points, glm::vec2 offset, std::string& problem) {
  if (points.size() < 3) {
    problem = "a polygon needs at least 3 points";
    return {};
  }
  if (points.size() > MAX_POLYGON_POINTS) {
    problem = "a polygon may have at most " + std::to_string(MAX_POLYGON_POINTS) + " points";
    return {};
  }
  std::vector<glm::vec2> ring;
  for (glm::vec2 p : points) {
    glm::vec2 q = p + offset;
    // Tested after adding the offset, so the sum is what must be finite and within MAX_COORDINATE.
    if (!InRange(q)) {
      problem = "a polygon point is not finite";
      return {};
    }
    if (ring.empty() || q != ring.back()) ring.push_back(q);
  }
  while (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
  // Has to come before the crossing test, which counts touching: two edges that double back along
  // one line would be reported as a crossing.
  RemoveStraightCorners(ring);
  if (ring.size() >= 3 && CrossesItself(ring)) {
    problem = "the polygon crosses itself";
    return {};
  }
  double area = ring.size() >= 3 ? SignedArea(ring) : 0.0;
  if (area == 0.0) {
    problem = "the polygon has no area";
    return {};
  }
  // From here on the ring is counter-clockwise, as IsConvex and Triangulate require.
  if (area < 0) std::reverse(ring.begin(), ring.end());
  Shape2D shape;
  // A convex ring of up to eight corners stays whole; a convex one of nine is cut into triangles
  // like a concave one.
  if (ring.size() <= MAX_CORNERS && IsConvex(ring)) {
    ShapePiece2D piece;
    piece.corners = std::move(ring);
    shape.pieces.push_back(std::move(piece));
  } else if (!Triangulate(ring, shape.pieces)) {
    problem = "the polygon could not be split into convex pieces";
    return {};
  }
  return shape;
}

Shape2D Shape2D::Transformed(const glm::mat2& linear, glm::vec2 translation) const {
  // A negative determinant mirrors the shape and turns its corners clockwise, so their order is
  // reversed below to restore the winding.
  bool mirrored = glm::determinant(linear) < 0.0f;
  // The columns are the mapped unit axes, so their lengths are the scales: with scales 2 and 3 a
  // radius of 0.5 becomes 1.5.
  float radiusScale = std::max(glm::length(linear[0]), glm::length(linear[1]));
  Shape2D out;
  out.pieces.reserve(pieces.size());
  for (const ShapePiece2D& piece : pieces) {
    ShapePiece2D mapped;
    mapped.circle = piece.circle;
    mapped.center = linear * piece.center + translation;
    mapped.radius = piece.radius * radiusScale;
    mapped.corners.reserve(piece.corners.size());
    for (glm::vec2 c : piece.corners) mapped.corners.push_back(linear * c + translation);
    if (mirrored) std::reverse(mapped.corners.begin(), mapped.corners.end());
    out.pieces.push_back(std::move(mapped));
  }
  return out;
}

Shape2D Shape2D::Usable(std::string& problem) const {
  Shape2D out;
  for (const ShapePiece2D& piece : pieces) {
    bool finite = piece.circle
                      ? InRange(piece.center) && std::isfinite(piece.radius) && piece.radius <= MAX_COORDINATE
                      : std::all_of(piece.corners.begin(), piece.corners.end(), InRange);
    // One broken piece rejects the whole shape, whereas a piece that is merely too small is
    // dropped and the others are kept.
    if (!finite) {
      problem = "its size or placement is not finite";
      return {};
    }
    if (piece.circle ? piece.radius >= MIN_EXTENT : PolygonUsable(piece.corners)) out.pieces.push_back(piece);
  }
  if (out.pieces.empty()) problem = "it has zero size";
  return out;
}

bool Shape2D::Contains(glm::vec2 point) const {
  for (const ShapePiece2D& piece : pieces) {
    if (piece.circle) {
      glm::vec2 d = point - piece.center;
      if (glm::dot(d, d) <= piece.radius * piece.radius) return true;
      continue;
    }
    bool inside = true;
    for (std::size_t i = 0; i < piece.corners.size() && inside; ++i) {
      DVec a = D(piece.corners[i]), b = D(piece.corners[(i + 1) % piece.corners.size()]);
      // Inside means on the left of each edge or exactly on it, which holds only for
      // counter-clockwise corners.
      inside = Cross(b - a, D(point) - a) >= 0.0;
    }
    if (inside) return true;
  }
  return false;
}

}  // namespace engine

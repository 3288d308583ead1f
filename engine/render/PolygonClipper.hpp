#pragma once
// Clipping of convex polygons (internal to the renderer).
#include <cstdint>

namespace engine {

// A polygon corner on its way to the screen. In clip space x, y, z, w are clip coordinates and the
// attributes plain; after projection x, y are target pixels, z is z / w, w holds q = 1 / w and the
// attributes are multiplied by q, so that all of them vary linearly across the screen.
struct PolygonVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
  float u = 0.0f, v = 0.0f;
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;  // premultiplied colour
};

class PolygonClipper {
 public:
  // Room for a polygon of MAX_SOURCE_CORNERS corners clipped by the near and far planes and then by a
  // rectangle.
  static constexpr int MAX_SOURCE_CORNERS = 12;
  static constexpr int MAX_CORNERS = MAX_SOURCE_CORNERS + 6;

  // Keeps the part in front of the near plane (z >= 0) and before the far plane (z <= w).
  static int ClipNearFar(const PolygonVertex* in, int count, PolygonVertex* out);
  // Keeps the part inside the rectangle [x0, x1] x [y0, y1] of the screen.
  static int ClipRect(const PolygonVertex* in, int count, PolygonVertex* out, float x0, float y0, float x1,
                      float y1);
};

}  // namespace engine

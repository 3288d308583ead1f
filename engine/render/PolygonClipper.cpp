/*
 * Clips convex polygons against one plane after another, each given as a distance function that is
 * zero or more on the side to keep. ClipNearFar takes clip coordinates, before the division by w,
 * and ClipRect takes screen positions after it. Both return the number of corners written to out,
 * or 0 when fewer than three remain.
 */
#include "engine/render/PolygonClipper.hpp"

#include <algorithm>

namespace engine {
namespace {

PolygonVertex Lerp(const PolygonVertex& a, const PolygonVertex& b, float t) {
  const auto mix = [t](float p, float q) { return p + (q - p) * t; };
  return {mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z), mix(a.w, b.w), mix(a.u, b.u),
          mix(a.v, b.v), mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// One Sutherland-Hodgman pass: keeps where distance(v) >= 0.
template <typename Distance>
int ClipPlane(const PolygonVertex* in, int count, PolygonVertex* out, Distance distance) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const PolygonVertex& a = in[i];
    const PolygonVertex& b = in[(i + 1) % count];
    const float da = distance(a), db = distance(b);
    if (da >= 0.0f) out[n++] = a;
    // The crossing lies where the distance reaches zero: da 3 and db -1 give t = 0.75. The divisor
    // cannot be 0, since just one of the two is negative.
    if ((da >= 0.0f) != (db >= 0.0f)) out[n++] = Lerp(a, b, da / (da - db));
  }
  return n;
}

template <typename... Distances>
int ClipAll(const PolygonVertex* in, int count, PolygonVertex* out, Distances... distances) {
  // Each plane adds at most one corner to a convex polygon, hence the size.
  PolygonVertex buffers[2][PolygonClipper::MAX_CORNERS];
  const PolygonVertex* source = in;
  int n = count;
  int which = 0;
  const auto pass = [&](auto distance) {
    if (n < 3) return;
    bool inside = true;
    for (int i = 0; i < n && inside; ++i) inside = distance(source[i]) >= 0.0f;
    if (inside) return;
    n = ClipPlane(source, n, buffers[which], distance);
    source = buffers[which];
    // The buffers alternate, so a pass never overwrites the polygon it reads.
    which ^= 1;
  };
  (pass(distances), ...);
  if (n < 3) return 0;
  std::copy(source, source + n, out);
  return n;
}

}  // namespace

int PolygonClipper::ClipNearFar(const PolygonVertex* in, int count, PolygonVertex* out) {
  return ClipAll(
      in, std::min(count, MAX_SOURCE_CORNERS), out, [](const PolygonVertex& v) { return v.z; },
      [](const PolygonVertex& v) { return v.w - v.z; });
}

int PolygonClipper::ClipRect(const PolygonVertex* in, int count, PolygonVertex* out, float x0, float y0,
                             float x1, float y1) {
  // The near and far planes may have added two corners: 14 in, at most 18 out.
  return ClipAll(
      in, std::min(count, MAX_SOURCE_CORNERS + 2), out, [x0](const PolygonVertex& v) { return v.x - x0; },
      [x1](const PolygonVertex& v) { return x1 - v.x; }, [y0](const PolygonVertex& v) { return v.y - y0; },
      [y1](const PolygonVertex& v) { return y1 - v.y; });
}

}  // namespace engine

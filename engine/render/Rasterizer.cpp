/*
 * Turns convex screen polygons into pixels of a render texture, in bands of rows shared between
 * threads. A frame is one or more passes: Begin opens a pass, AddPolygon queues into it, End gives
 * it a background, and Execute draws all of them once. Execute first prepares the queued polygons
 * in parallel (fixed-point edges, attribute planes, a span kernel), then rasterizes each band into
 * per-thread scratch rows and resolves those onto the target. For a target named by Retain it also
 * keeps a copy of the frame, so that the next one redraws just the columns where the two differ.
 */
#include "engine/render/Rasterizer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/core/Assert.hpp"

namespace engine {
namespace {

// Corners are snapped to 1/256 of a pixel and edges are then handled in integers, so two polygons
// sharing an edge agree exactly on who owns a pixel. The centre of pixel 2 lies at 2 * 256 + 128 =
// 640.
constexpr std::int64_t SUBPIXEL = 256;
constexpr std::int64_t HALF_PIXEL = SUBPIXEL / 2;

// Floor and ceiling of n / d for d > 0.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  // Integer division truncates towards zero, so a negative inexact quotient is one too high: -3 /
  // 2 gives -1 with a remainder, and the correction makes it -2.
  std::int64_t q = n / d;
  if (n % d != 0 && n < 0) --q;
  return q;
}
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) {
  // Uses ceil(n / d) = -floor(-n / d): for 3 / 2, FloorDiv(-3, 2) is -2 and the result 2.
  return -FloorDiv(-n, d);
}

// The plane through three screen points for any attribute, evaluated at pixel centres.
class PlaneSolver {
 public:
  // Keeps the two edge vectors from p0 and the inverse of their determinant, so that one solver
  // serves all attributes of a polygon. Working in double matters because the differences of
  // nearby float coordinates are multiplied together.
  PlaneSolver(const PolygonVertex& p0, const PolygonVertex& p1, const PolygonVertex& p2)
      : x0_(p0.x),
        y0_(p0.y),
        e1x_(double{p1.x} - p0.x),
        e1y_(double{p1.y} - p0.y),
        e2x_(double{p2.x} - p0.x),
        e2y_(double{p2.y} - p0.y) {
    const double det = e1x_ * e2y_ - e2x_ * e1y_;
    // Three corners on a line have no plane; a zero inverse makes a and b zero, so the attribute
    // becomes the constant f0 instead of an infinity.
    invDet_ = det != 0.0 ? 1.0 / det : 0.0;
  }
  // a, b and c (centre offsets folded in) in double precision.
  void Solve(double f0, double f1, double f2, double& a, double& b, double& c) const {
    a = ((f1 - f0) * e2y_ - (f2 - f0) * e1y_) * invDet_;
    b = ((f2 - f0) * e1x_ - (f1 - f0) * e2x_) * invDet_;
    // The kernels evaluate a * x + b * y + c at whole x and y, while the sample lies at x + 0.5, y
    // + 0.5. Adding 0.5 * (a + b) here spares them that offset at each pixel.
    c = f0 - a * x0_ - b * y0_ + 0.5 * (a + b);
  }
  Plane SolveFloat(double f0, double f1, double f2) const {
    double a, b, c;
    Solve(f0, f1, f2, a, b, c);
    return {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)};
  }

 private:
  double x0_, y0_, e1x_, e1y_, e2x_, e2y_, invDet_ = 0.0;
};

// Walks one side of a polygon row by row, upwards from any start row.
template <typename Edge>
class Walker {
 public:
  // The edges must be sorted by rowMin and stay alive while the walker is in use. Nothing is
  // loaded yet: rowMax_ starts at the lowest value, so the first call of Next takes the loading
  // branch at whatever row it is given.
  Walker(const Edge* edges, int count) : edges_(edges), count_(count) {}

  // The smallest floor((c * y + d) / divisor) over the edges active at row y. Rows are visited in
  // increasing order, one at a time.
  std::int64_t Next(int y) {
    // The current edge has ended below this row, so move to the first edge that still reaches it.
    // The search stops at the last edge, which keeps current_ a valid index.
    if (rowMax_ < y) {
      while (current_ + 1 < count_ && edges_[current_].rowMax < y) ++current_;
      Load(y);
    } else {
      // Moves one row up without a division: the whole part and the remainder of the slope are
      // added, and a full remainder carries one. With a slope of 3 / 2 starting at 0, the
      // quotients run 0, 1, 3, which are the floors of 0, 1.5 and 3.
      quotient_ += step_;
      remainder_ += stepRemainder_;
      if (remainder_ >= divisor_) {
        remainder_ -= divisor_;
        ++quotient_;
      }
    }
    // Until the next edge begins, the current one alone bounds the row; this is the common case
    // and costs one comparison.
    if (y < nextRowMin_) return quotient_;
    std::int64_t best = quotient_;
    // A corner exactly on this row's centre line: the next edges start here too.
    for (int k = current_ + 1; k < count_ && edges_[k].rowMin <= y; ++k)
      best = std::min(best, FloorDiv(edges_[k].c * y + edges_[k].d, edges_[k].divisor));
    return best;
  }

 private:
  // Starts stepping the current edge at row y; its stepping values are kept at hand.
  void Load(int y) {
    const Edge& e = edges_[current_];
    const std::int64_t m = e.c * y + e.d;
    quotient_ = FloorDiv(m, e.divisor);
    // FloorDiv rounds down, so the remainder lies in 0..divisor - 1 even for a negative m. The
    // single carry in Next depends on that.
    remainder_ = m - quotient_ * e.divisor;
    step_ = e.step;
    stepRemainder_ = e.stepRemainder;
    divisor_ = e.divisor;
    rowMax_ = e.rowMax;
    nextRowMin_ =
        current_ + 1 < count_ ? edges_[current_ + 1].rowMin : std::numeric_limits<std::int32_t>::max();
  }

  const Edge* edges_;
  int count_;
  int current_ = 0;
  std::int64_t quotient_ = 0, remainder_ = 0;
  std::int64_t step_ = 0, stepRemainder_ = 0, divisor_ = 1;
  std::int32_t rowMax_ = std::numeric_limits<std::int32_t>::min();
  std::int32_t nextRowMin_ = std::numeric_limits<std::int32_t>::max();
};

}  // namespace

// Opens another pass of the same frame, unless the last frame was already drawn or the size
// differs; then the frame starts over with its first pass. The Pass objects are cleared rather
// than destroyed, so their vectors keep their capacity from frame to frame.
void Rasterizer::Begin(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (drawn_ || width != width_ || height != height_) passCount_ = 0;
  drawn_ = false;
  width_ = width;
  height_ = height;
  // Rows are rounded up to a multiple of 8 pixels before the kernels' padding is added: a width of
  // 13 gives 16 plus the padding.
  accStride_ = ((width_ + 7) & ~7) + SpanKernels::ROW_PADDING;
  if (passes_.size() <= passCount_) passes_.emplace_back();
  Pass& pass = passes_[passCount_++];
  pass.queued.clear();
  pass.vertices.clear();
  pass.polygons.clear();
  pass.edges.clear();
  pass.background = {};
}

// Applies to the pass opened last, so it has to come before the next Begin. Without a call the
// pass keeps the default background that Begin gave it.
void Rasterizer::End(const Background& background) {
  if (passCount_ > 0) passes_[passCount_ - 1].background = background;
}

// Copies the corners into the current pass, so the caller may reuse its array at once. The texture
// is kept as a bare pointer and must live until Execute has drawn the frame. Calls outside a
// frame, or for an empty target, are dropped silently.
void Rasterizer::AddPolygon(const PolygonVertex* in, int count, const PolygonState& state) {
  if (count < 3 || width_ == 0 || height_ == 0 || passCount_ == 0 || drawn_) return;
  float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
  float minY = minX, maxY = maxX;
  for (int i = 0; i < count; ++i) {
    // An infinite or NaN position would spoil the bounds below and has no fixed-point value, so it
    // drops the whole polygon.
    if (!std::isfinite(in[i].x) || !std::isfinite(in[i].y)) return;
    minX = std::min(minX, in[i].x);
    maxX = std::max(maxX, in[i].x);
    minY = std::min(minY, in[i].y);
    maxY = std::max(maxY, in[i].y);
  }
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  if (maxX < 0.0f || maxY < 0.0f || minX > w || minY > h) return;
  // Far-away corners are brought into a guard band so that fixed-point edges stay exact.
  const float guard = static_cast<float>(std::max(width_, height_));
  PolygonVertex clipped[PolygonClipper::MAX_CORNERS];
  // The guard band reaches one larger target side beyond each border: for 800 x 600, x runs from
  // -800 to 1600 and y from -800 to 1400. Polygons that merely cross the border pass unclipped;
  // their spans are cut per row in DrawPolygon.
  if (minX < -guard || minY < -guard || maxX > w + guard || maxY > h + guard) {
    count = PolygonClipper::ClipRect(in, count, clipped, -guard, -guard, w + guard, h + guard);
    if (count < 3) return;
    in = clipped;
  }
  Pass& pass = passes_[passCount_ - 1];
  Queued queued;
  queued.state = state;
  // Corners are referred to by index and not by pointer, because the vertex vector may move as it
  // grows.
  queued.firstVertex = static_cast<std::uint32_t>(pass.vertices.size());
  queued.count = static_cast<std::uint32_t>(count);
  // Each corner starts at most one edge.
  queued.firstEdge = pass.queued.empty() ? 0 : pass.queued.back().firstEdge + pass.queued.back().count;
  pass.vertices.insert(pass.vertices.end(), in, in + count);
  pass.queued.push_back(queued);
}

// Turns one queued polygon into a Prepared entry with its sides, attribute planes and kernel. It
// runs on several threads at once and writes only polygons[index] and the edge slots reserved for
// that polygon. Leaving early keeps the default entry, so the polygon is drawn nowhere.
void Rasterizer::Setup(Pass& pass, std::size_t index) const {
  const Queued& queued = pass.queued[index];
  const PolygonVertex* v = pass.vertices.data() + queued.firstVertex;
  const int n = static_cast<int>(queued.count);
  const PolygonState& state = queued.state;
  std::int64_t fx[PolygonClipper::MAX_CORNERS], fy[PolygonClipper::MAX_CORNERS];
  for (int i = 0; i < n; ++i) {
    fx[i] = std::lrint(v[i].x * static_cast<float>(SUBPIXEL));
    fy[i] = std::lrint(v[i].y * static_cast<float>(SUBPIXEL));
  }
  // Twice the signed area by the shoelace sum, taken on the snapped corners so that it agrees with
  // the edges built from them. With y up it is positive for a counterclockwise polygon; zero means
  // that snapping left nothing to fill.
  std::int64_t area2 = 0;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    area2 += fx[i] * fy[j] - fx[j] * fy[i];
  }
  if (area2 == 0) return;
  // Front faces wind clockwise as seen on the screen (negative area with y up).
  if ((state.cull == CullMode::BACK && area2 > 0) || (state.cull == CullMode::FRONT && area2 < 0)) return;
  int order[PolygonClipper::MAX_CORNERS];
  // Clockwise polygons are read backwards, so from here on the inside lies to the left of each
  // edge. That makes edges going down the left side and edges going up the right side.
  for (int i = 0; i < n; ++i) order[i] = area2 > 0 ? i : n - 1 - i;

  Prepared p;
  const std::int64_t yMin = *std::min_element(fy, fy + n), yMax = *std::max_element(fy, fy + n);
  // First and last row whose centre lies within the polygon's height. With yMin at 1.6 pixels (410
  // units) this is ceil(282 / 256) = 2, as the centre of row 1 at 1.5 is still below.
  std::int64_t rowMin = CeilDiv(yMin - HALF_PIXEL, SUBPIXEL);
  const std::int64_t rowMax = FloorDiv(yMax - HALF_PIXEL, SUBPIXEL);
  // Each side has at most one edge per corner.
  ChainEdge left[PolygonClipper::MAX_CORNERS], right[PolygonClipper::MAX_CORNERS];
  int leftCount = 0, rightCount = 0;
  for (int i = 0; i < n; ++i) {
    const int a = order[i], b = order[(i + 1) % n];
    const std::int64_t dx = fx[b] - fx[a], dy = fy[b] - fy[a];
    // Horizontal edges bound no row sideways and would make the divisor zero. A top edge needs no
    // adjustment and keeps a row centred on it, so of two stacked polygons the lower one alone
    // owns that row.
    if (dy == 0) {
      // A bottom edge (running right, the inside above it) excludes the row on its line.
      if (dx > 0 && fy[a] == yMin && rowMin * SUBPIXEL + HALF_PIXEL == yMin) rowMin += 1;
      continue;
    }
    ChainEdge e;
    // Right edges subtract one unit, so a centre exactly on them falls outside. For an upright
    // edge at x = 2.5 and one pixel tall, a right side gives floor(131071 / 65536) = 1 as its last
    // pixel, while a left side gives -(-131072 / 65536) = 2 as its first. Neighbours therefore
    // neither overlap nor leave a gap.
    const std::int64_t inclusive = dy < 0 ? 0 : 1;  // left edges own the pixel centres on them
    // The edge function solved for x at the centre of row y is (c * y + d) / divisor. For a left
    // edge the divisor's sign is flipped to keep it positive, so the quotient is the negated
    // column; DrawPolygon negates it back.
    e.c = SUBPIXEL * dx;
    e.d = dx * (HALF_PIXEL - fy[a]) - dy * (HALF_PIXEL - fx[a]) - inclusive;
    e.divisor = SUBPIXEL * (dy < 0 ? -dy : dy);
    e.step = FloorDiv(e.c, e.divisor);
    e.stepRemainder = e.c - e.step * e.divisor;
    e.rowMin = static_cast<std::int32_t>(CeilDiv(std::min(fy[a], fy[b]) - HALF_PIXEL, SUBPIXEL));
    e.rowMax = static_cast<std::int32_t>(FloorDiv(std::max(fy[a], fy[b]) - HALF_PIXEL, SUBPIXEL));
    // An edge lying between two row centres bounds no row, and the walker must not stop on it.
    if (e.rowMin > e.rowMax) continue;
    if (dy < 0)
      left[leftCount++] = e;
    else
      right[rightCount++] = e;
  }
  p.rowMin = static_cast<std::int32_t>(std::max<std::int64_t>(rowMin, 0));
  p.rowMax = static_cast<std::int32_t>(std::min<std::int64_t>(rowMax, height_ - 1));
  if (p.rowMin > p.rowMax || leftCount == 0 || rightCount == 0) return;
  const std::int64_t xMin = *std::min_element(fx, fx + n), xMax = *std::max_element(fx, fx + n);
  // An upper estimate of the columns per row, read by SplitBands to weigh the work; the spans
  // themselves don't depend on it.
  p.width = static_cast<std::int32_t>(
      std::clamp<std::int64_t>((xMax - xMin) / SUBPIXEL + 1, 1, std::max(width_, 1)));
  const auto byRow = [](const ChainEdge& x, const ChainEdge& y) { return x.rowMin < y.rowMin; };
  std::sort(left, left + leftCount, byRow);
  std::sort(right, right + rightCount, byRow);

  // Attribute planes from the corner triangle with the largest area.
  int best = 1;
  // The triangles of the fan around corner 0 are compared, because a sliver would magnify rounding
  // errors in the planes. The start at -1 lets even a zero area be chosen, so best and best + 1
  // are valid corners.
  double bestArea = -1.0;
  for (int k = 1; k + 1 < n; ++k) {
    const double area = std::abs((double{v[k].x} - v[0].x) * (double{v[k + 1].y} - v[0].y) -
                                 (double{v[k + 1].x} - v[0].x) * (double{v[k].y} - v[0].y));
    if (area > bestArea) {
      bestArea = area;
      best = k;
    }
  }
  const PolygonVertex &p0 = v[0], &p1 = v[best], &p2 = v[best + 1];
  const PlaneSolver solver(p0, p1, p2);

  ShadeParams& s = p.shade;
  bool affine = true;
  // Equal w at all corners, within a relative 1e-5, means that attributes run linearly over the
  // screen and need no division per pixel.
  for (int i = 1; i < n && affine; ++i) affine = std::abs(v[i].w - v[0].w) <= 1e-5f * std::abs(v[0].w);
  std::uint16_t first[4];
  bool uniform = true;
  for (int i = 0; i < n; ++i) {
    // Corners arrive after projection, with colours multiplied by w; dividing by it restores the
    // plain colour. Comparing the converted factors rather than the floats lets differences too
    // small to matter still count as one flat colour.
    const float rq = 1.0f / v[i].w;
    const std::uint16_t f[4] = {SpanKernels::ColorFactor(v[i].r * rq), SpanKernels::ColorFactor(v[i].g * rq),
                                SpanKernels::ColorFactor(v[i].b * rq), SpanKernels::ColorFactor(v[i].a * rq)};
    if (i == 0) std::copy(f, f + 4, first);
    uniform = uniform && std::equal(f, f + 4, first);
  }
  // A polygon with zero alpha at all corners is dropped here, before it is stored, and so writes
  // no depth either.
  if (uniform && first[3] == 0) return;
  s.gouraud = !uniform;
  std::copy(first, first + 4, s.factor);
  s.solid = SpanKernels::SolidFromFactors(s.factor);
  s.depthTest = state.depthTest;
  s.depthWrite = state.depthWrite;
  s.perspective = !affine;
  const Texture* texture = state.texture && !state.texture->Empty() ? state.texture : nullptr;
  s.textured = texture != nullptr;
  // Undoes the projection's multiplication for one attribute of one corner.
  const auto plain = [&](float PolygonVertex::*field, const PolygonVertex& c) {
    return double{c.*field} / c.w;
  };
  // A missing or empty texture leaves the polygon untextured, in its plain colour. The texel
  // pointers taken here are read later by the kernels, so the texture must not change before
  // Execute returns.
  if (texture) {
    s.texels = texture->SampleTexels();
    s.stride = texture->SampleStride();
    static_assert(Texture::VISIBLE_BAND_ROWS == 8, "the kernels read bands of 8 texel rows");
    s.visibleBands = texture->VisibleBands();
    s.width = texture->Width();
    s.height = texture->Height();
    const double tw = s.width, th = s.height;
    if (affine) {
      double a, b, c;
      solver.Solve(plain(&PolygonVertex::u, p0) * tw, plain(&PolygonVertex::u, p1) * tw,
                   plain(&PolygonVertex::u, p2) * tw, a, b, c);
      // Texel positions step in 16.16 fixed point, where half a texel per pixel is 32768. A step
      // must stay below 2^27 / 65536 = 2048 texels per pixel and the start below 2^27 texels, or
      // the floating-point mapping takes over.
      const double limit = static_cast<double>(std::int64_t{1} << 27);
      s.sxA = std::llround(a * 65536.0);
      s.sxB = std::llround(b * 65536.0);
      s.sxC = std::llround((c + 0.5) * 65536.0) + 512;
      // Judged before the second Solve, which overwrites a, b and c with the values for v.
      const bool fitX = std::abs(a * 65536.0) < limit && std::abs(b * 65536.0) < limit && std::abs(c) < limit;
      const Plane uPlane =
          solver.SolveFloat(plain(&PolygonVertex::u, p0) * tw, plain(&PolygonVertex::u, p1) * tw,
                            plain(&PolygonVertex::u, p2) * tw);
      solver.Solve(plain(&PolygonVertex::v, p0) * th, plain(&PolygonVertex::v, p1) * th,
                   plain(&PolygonVertex::v, p2) * th, a, b, c);
      s.syA = std::llround(a * 65536.0);
      s.syB = std::llround(b * 65536.0);
      s.syC = std::llround((c + 0.5) * 65536.0) + 512;
      const bool fitY = std::abs(a * 65536.0) < limit && std::abs(b * 65536.0) < limit && std::abs(c) < limit;
      if (!fitX || !fitY) {
        // Too steep for fixed point: sample through the float mapping with q = 1.
        s.perspective = true;
        s.uq = uPlane;
        s.vq = solver.SolveFloat(plain(&PolygonVertex::v, p0) * th, plain(&PolygonVertex::v, p1) * th,
                                 plain(&PolygonVertex::v, p2) * th);
        s.q = {0.0f, 0.0f, 1.0f};
      }
    } else {
      // Here u and v are already multiplied by the corner's w, which makes them linear over the
      // screen; they are scaled to texels and divided by the interpolated q later.
      s.uq = solver.SolveFloat(double{p0.u} * tw, double{p1.u} * tw, double{p2.u} * tw);
      s.vq = solver.SolveFloat(double{p0.v} * th, double{p1.v} * th, double{p2.v} * th);
    }
  }
  if (!affine) s.q = solver.SolveFloat(p0.w, p1.w, p2.w);
  if (s.gouraud) {
    float PolygonVertex::*channels[4] = {&PolygonVertex::r, &PolygonVertex::g, &PolygonVertex::b,
                                         &PolygonVertex::a};
    for (int c = 0; c < 4; ++c) {
      // Decided by affine and not by s.perspective: the too-steep case above sets perspective with
      // q fixed at 1, and plain colours are the right ones there too.
      const auto value = [&](const PolygonVertex& corner) {
        return affine ? plain(channels[c], corner) : double{corner.*channels[c]};
      };
      s.color[c] = solver.SolveFloat(value(p0), value(p1), value(p2));
    }
  }
  // After projection z is linear over the screen, so it needs no division by q, whether the
  // polygon is affine or not.
  s.depth = solver.SolveFloat(p0.z, p1.z, p2.z);
  // The flat kinds skip colour interpolation and the depth test. Writing depth doesn't force the
  // generic kind, because RasterizeBand lays depth down in a separate run beforehand.
  if (s.gouraud || s.depthTest)
    s.kind = ShadeKind::GENERIC;
  else if (!s.textured)
    s.kind = ShadeKind::SOLID;
  else
    s.kind = s.perspective ? ShadeKind::TEXTURED_PERSPECTIVE : ShadeKind::TEXTURED_AFFINE;
  p.span = SpanKernels::Select(s.kind);

  // The left edges and then the right ones go into the slots reserved in AddPolygon. Both sides
  // together have at most one edge per corner, so they fit without touching a neighbour's slots.
  p.leftFirst = queued.firstEdge;
  p.leftCount = static_cast<std::uint32_t>(leftCount);
  std::copy(left, left + leftCount, pass.edges.begin() + p.leftFirst);
  p.rightFirst = p.leftFirst + p.leftCount;
  p.rightCount = static_cast<std::uint32_t>(rightCount);
  std::copy(right, right + rightCount, pass.edges.begin() + p.rightFirst);
  pass.polygons[index] = p;
}

// Draws the part of a polygon inside rows y0..y1-1 and columns x0..x1-1, either as depth alone or
// as colour into the accumulation. Scratch rows count from the band's first row, while the kernels
// receive the target row y for evaluating their planes.
void Rasterizer::DrawPolygon(const Pass& pass, const Prepared& polygon, int y0, int y1, int x0, int x1,
                             Scratch& scratch, bool depthOnly) const {
  const int first = std::max(polygon.rowMin, y0), last = std::min(polygon.rowMax, y1 - 1);
  if (first > last) return;
  Walker<ChainEdge> left(pass.edges.data() + polygon.leftFirst, static_cast<int>(polygon.leftCount));
  Walker<ChainEdge> right(pass.edges.data() + polygon.rightFirst, static_cast<int>(polygon.rightCount));
  for (int y = first; y <= last; ++y) {
    // Both walkers have to advance on every row, even where the span turns out empty, since they
    // step by exactly one row per call. The left result is negated, so its smallest value is the
    // rightmost of the left bounds.
    const std::int64_t xl = std::max<std::int64_t>(-left.Next(y), x0);
    const std::int64_t xr = std::min<std::int64_t>(right.Next(y), x1 - 1);
    if (xl > xr) continue;
    const int spanX0 = static_cast<int>(xl), spanX1 = static_cast<int>(xr) + 1;
    const int row = y - y0;
    // Null when no polygon of the pass writes depth; the scratch depth may then have no room for
    // these rows.
    float* depth =
        pass.anyDepthWrite ? scratch.depth.data() + static_cast<std::size_t>(row) * width_ : nullptr;
    if (depthOnly) {
      SpanKernels::DepthSpan(polygon.shade, depth, y, spanX0, spanX1);
      continue;
    }
    polygon.span(polygon.shade, scratch.acc.data() + static_cast<std::size_t>(row) * accStride_, depth, y,
                 spanX0, spanX1);
    // The touched range, with its end exclusive, tells DrawBand and DrawRetainedBand which columns
    // of the accumulation to resolve. A span left out here would never reach the target.
    scratch.touchedMin[row] = std::min(scratch.touchedMin[row], spanX0);
    scratch.touchedMax[row] = std::max(scratch.touchedMax[row], spanX1);
  }
}

// Fills the scratch accumulation with one pass's polygons for a band. All depth writers go first,
// so that a depth-tested polygon meets the final depth whatever its place in the queue. The target
// isn't touched here.
void Rasterizer::RasterizeBand(const Pass& pass, int band, int x0, int x1, Scratch& scratch) const {
  const int y0 = band * BAND_ROWS, y1 = std::min(height_, y0 + BAND_ROWS);
  if (pass.anyDepthWrite) {
    std::fill(scratch.depth.begin(), scratch.depth.end(), std::numeric_limits<float>::max());
    for (const Prepared& p : pass.polygons)
      if (p.shade.depthWrite && p.rowMin < y1 && p.rowMax >= y0)
        DrawPolygon(pass, p, y0, y1, x0, x1, scratch, true);
  }
  // Runs from the last queued polygon to the first, so the accumulation is built from front to
  // back and the background comes in at the resolve.
  for (auto it = pass.polygons.rbegin(); it != pass.polygons.rend(); ++it)
    if (it->rowMin < y1 && it->rowMax >= y0) DrawPolygon(pass, *it, y0, y1, x0, x1, scratch, false);
}

// Rasterizes one pass over a band and puts the result on the target, either over what is there or
// over this pass's own background. Touched ranges must be empty on entry, and are left empty for
// the thread's next band.
void Rasterizer::DrawBand(const Pass& pass, int band, int x0, int x1, Scratch& scratch,
                          RenderTexture& target) const {
  const Background& background = pass.background;
  const int y0 = band * BAND_ROWS, y1 = std::min(height_, y0 + BAND_ROWS);
  RasterizeBand(pass, band, x0, x1, scratch);

  const std::uint32_t solid = PremultiplyPacked(ToColor32(background.color));
  for (int y = y0; y < y1; ++y) {
    const int row = y - y0;
    std::uint32_t* acc = scratch.acc.data() + static_cast<std::size_t>(row) * accStride_;
    std::uint32_t* dst = target.Row(y);
    const int t0 = scratch.touchedMin[row], t1 = scratch.touchedMax[row];
    const bool touched = t0 < t1;
    if (background.mode == ClearMode::NOTHING) {
      if (touched) SpanKernels::ResolveOver(acc, dst, t0, t1);
    } else {
      std::uint32_t fill = solid;
      if (background.mode == ClearMode::SKY_GRADIENT) {
        // The gradient is taken at the row's centre, with row 0 at the bottom: for a height of 4,
        // row 0 gives 0.125 and row 3 gives 0.875. The colour is mixed before it is premultiplied.
        const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(height_);
        const auto mix = [t](float bottom, float top) { return bottom + (top - bottom) * t; };
        fill = PremultiplyPacked(ToColor32(
            {mix(background.bottom.r, background.top.r), mix(background.bottom.g, background.top.g),
             mix(background.bottom.b, background.top.b), mix(background.bottom.a, background.top.a)}));
      }
      // Spans were cut to x0..x1-1, so the touched range lies inside it and the two fills complete
      // the row without writing beyond the columns asked for.
      if (!touched) {
        std::fill(dst + x0, dst + x1, fill);
      } else {
        std::fill(dst + x0, dst + t0, fill);
        SpanKernels::ResolveSolid(acc, dst, t0, t1, fill);
        std::fill(dst + t1, dst + x1, fill);
      }
    }
    scratch.touchedMin[row] = std::numeric_limits<std::int32_t>::max();
    scratch.touchedMax[row] = std::numeric_limits<std::int32_t>::min();
  }
}

// The first pass is drawn straight onto the target. Later passes keep their accumulation rows in a
// layer each, so where one of them didn't change, its kept pixels are laid over the target again
// without rasterizing its polygons.
void Rasterizer::DrawRetainedBand(int band, int x0, int x1, bool whole, Scratch& scratch,
                                  RenderTexture& target) {
  DrawBand(passes_[0], band, x0, x1, scratch, target);
  const int y0 = band * BAND_ROWS, y1 = std::min(height_, y0 + BAND_ROWS);
  const std::size_t slot = static_cast<std::size_t>(band), bands = changedMin_.size();
  for (std::size_t k = 1; k < passCount_; ++k) {
    // The columns where this pass changed; its kept accumulation holds the rest.
    int c0 = x0, c1 = x1;
    // A pass unchanged in this band has an inverted range, largest value to smallest, which makes
    // c0 >= c1 and skips the rasterizing.
    if (!whole) {
      c0 = std::max(x0, passChangedMin_[k * bands + slot]);
      c1 = std::min(x1, passChangedMax_[k * bands + slot]);
    }
    const bool redraw = c0 < c1;
    if (redraw) RasterizeBand(passes_[k], band, c0, c1, scratch);
    Layer& layer = layers_[k - 1];
    for (int y = y0; y < y1; ++y) {
      const int row = y - y0;
      const auto at = static_cast<std::size_t>(y);
      std::uint32_t* acc = scratch.acc.data() + static_cast<std::size_t>(row) * accStride_;
      std::uint32_t* kept = layer.acc.data() + at * width_;
      if (redraw) {
        std::copy(acc + c0, acc + c1, kept + c0);
        // What was drawn again covers the row's old extent, or adds to it.
        const int t0 = scratch.touchedMin[row], t1 = scratch.touchedMax[row];
        // With an old extent of 10..40, redrawing 0..50 and touching 20..30 shrinks it to 20..30.
        // Redrawing only 0..30 and touching 5..25 must keep the untouched rest, giving 5..40.
        const bool covered = c0 <= layer.from[at] && layer.to[at] <= c1;
        layer.from[at] = covered ? t0 : std::min(layer.from[at], t0);
        layer.to[at] = covered ? t1 : std::max(layer.to[at], t1);
        scratch.touchedMin[row] = std::numeric_limits<std::int32_t>::max();
        scratch.touchedMax[row] = std::numeric_limits<std::int32_t>::min();
      }
      // The accumulation rows hold nothing outside the row's extent, which goes over the target.
      const int r0 = std::max(x0, layer.from[at]), r1 = std::min(x1, layer.to[at]);
      if (r0 >= r1) continue;
      // The resolve is given the scratch row and not the layer, which leaves the kept pixels
      // intact for later frames.
      std::copy(kept + r0, kept + r1, acc + r0);
      SpanKernels::ResolveOver(acc, target.Row(y), r0, r1);
    }
  }
}

// Cuts the bands into consecutive runs of roughly useful size for the pool; run i covers
// runStart_[i] up to, but not including, runStart_[i + 1]. It reads the prepared polygons, so
// set-up must have finished.
void Rasterizer::SplitBands(int bands, int threads) {
  if (threads == 1) {
    runStart_ = {0, bands};
    return;
  }
  // A band costs a little for itself and, for every polygon crossing it, its rows times its width.
  bandWork_.assign(static_cast<std::size_t>(bands), static_cast<double>(width_) * 0.05 * BAND_ROWS);
  for (std::size_t k = 0; k < passCount_; ++k)
    for (const Prepared& p : passes_[k].polygons)
      for (int band = p.rowMin / BAND_ROWS; band <= p.rowMax / BAND_ROWS; ++band) {
        const int rows =
            std::min(p.rowMax + 1, (band + 1) * BAND_ROWS) - std::max(p.rowMin, band * BAND_ROWS);
        bandWork_[static_cast<std::size_t>(band)] += static_cast<double>(rows) * p.width;
      }
  double total = 0.0;
  for (double w : bandWork_) total += w;
  // Guided runs: each takes a share of the work still left, so the runs shrink towards single bands
  // at the end and the participants finish close together however wrong an estimate was.
  runStart_.assign(1, 0);
  double left = total, run = 0.0;
  for (int band = 0; band < bands; ++band) {
    run += bandWork_[static_cast<std::size_t>(band)];
    // With 4 threads and 80 bands of equal cost 1, the first run closes at 80 / 8 = 10 bands, the
    // next at 70 / 8, so 9, and then 61 / 8, so 8. The last band always closes a run, so no band
    // is left over.
    if (run >= left / (2.0 * threads) || band + 1 == bands) {
      runStart_.push_back(band + 1);
      left -= run;
      run = 0.0;
    }
  }
}

// Draws the queued passes once; a second call without a new Begin does nothing. Set-up, change
// detection and drawing follow in that order, as each reads what the one before it produced. The
// pool's loops must finish before they return, since the next step uses their results.
void Rasterizer::Execute(RenderTexture& target, ThreadPool& pool) {
  if (passCount_ == 0 || drawn_) return;
  // Set before the size check, so a frame whose target doesn't match is used up as well and the
  // next Begin starts afresh.
  drawn_ = true;
  redrawn_ = {};
  if (target.Width() != width_ || target.Height() != height_ || width_ == 0 || height_ == 0) return;
  // Set-up first, every pass's polygons in chunks; a polygon that draws nothing keeps empty rows.
  constexpr std::size_t SETUP_CHUNK = 32;
  setupChunks_.clear();
  for (std::size_t k = 0; k < passCount_; ++k) {
    Pass& pass = passes_[k];
    pass.polygons.assign(pass.queued.size(), Prepared{});
    // The last polygon's first slot plus its corner count is the total reserved. Sizing the vector
    // before the parallel loop means it can't move while Setup writes into it.
    pass.edges.resize(pass.queued.empty() ? 0 : pass.queued.back().firstEdge + pass.queued.back().count);
    for (std::size_t first = 0; first < pass.queued.size(); first += SETUP_CHUNK)
      setupChunks_.push_back({k, first});
  }
  pool.ParallelFor(static_cast<int>(setupChunks_.size()), [&](int chunk, int) {
    const auto [k, first] = setupChunks_[static_cast<std::size_t>(chunk)];
    Pass& pass = passes_[k];
    for (std::size_t i = first; i < std::min(first + SETUP_CHUNK, pass.queued.size()); ++i) Setup(pass, i);
  });
  bool anyDepthWrite = false;
  for (std::size_t k = 0; k < passCount_; ++k) {
    Pass& pass = passes_[k];
    pass.anyDepthWrite = std::any_of(pass.polygons.begin(), pass.polygons.end(), [](const Prepared& p) {
      return p.shade.depthWrite && p.rowMin <= p.rowMax;
    });
    anyDepthWrite = anyDepthWrite || pass.anyDepthWrite;
  }
  scratch_.resize(std::max<std::size_t>(scratch_.size(), static_cast<std::size_t>(pool.Threads())));
  for (Scratch& s : scratch_) {
    const std::size_t accSize = static_cast<std::size_t>(BAND_ROWS) * accStride_;
    // The accumulation is zeroed only when its size changes, so a band has to leave it empty for
    // the next. Depth needs no clearing here because RasterizeBand fills it before use.
    if (s.acc.size() != accSize) s.acc.assign(accSize, 0u);
    if (anyDepthWrite) s.depth.resize(static_cast<std::size_t>(BAND_ROWS) * width_);
  }
  const int bands = (height_ + BAND_ROWS - 1) / BAND_ROWS;
  const bool retaining = retained_ == &target;
  bool changes = false;
  if (retaining) {
    // The snapshot goes into keeping_, because FindChanges still needs the last frame in kept_.
    Keep(keeping_);
    changes = FindChanges(keeping_);
    // The kept accumulations match this frame's passes when changes were found; otherwise they are
    // all drawn again.
    layers_.resize(passCount_ - 1);
    for (Layer& layer : layers_) {
      layer.acc.resize(static_cast<std::size_t>(width_) * height_);
      layer.from.resize(static_cast<std::size_t>(height_));
      layer.to.resize(static_cast<std::size_t>(height_));
    }
  }
  // Here changes means that the comparison with the last frame was possible, not that something
  // differs: an identical frame gives true with no changed bands.
  if (!changes) {
    redrawnShare_ = 1.0;
    redrawn_ = {0, 0, width_, height_};
  }
  // Columns x0..x1-1 of a band, as this frame draws it.
  const auto draw = [&](int band, int x0, int x1, Scratch& scratch) {
    if (retaining) {
      DrawRetainedBand(band, x0, x1, !changes, scratch, target);
      return;
    }
    for (std::size_t k = 0; k < passCount_; ++k) DrawBand(passes_[k], band, x0, x1, scratch, target);
  };
  // With little to redraw, each changed band is its own task. For an unchanged frame the list is
  // empty and nothing is drawn.
  if (changes && redrawnShare_ <= 0.5) {
    pool.ParallelFor(static_cast<int>(changedBands_.size()), [&](int index, int thread) {
      const int band = changedBands_[static_cast<std::size_t>(index)];
      const auto b = static_cast<std::size_t>(band);
      draw(band, changedMin_[b], changedMax_[b], scratch_[static_cast<std::size_t>(thread)]);
    });
  } else {
    // Past half of the target, runs of whole bands split better between the threads.
    SplitBands(bands, pool.Threads());
    if (!ENGINE_ASSERT(runStart_.front() == 0 && runStart_.back() == bands, "the runs cover every band once"))
      runStart_ = {0, bands};
    // The runs don't overlap, so no two threads write the same target or layer rows, and each
    // thread has its own scratch.
    pool.ParallelFor(static_cast<int>(runStart_.size()) - 1, [&](int run, int thread) {
      Scratch& scratch = scratch_[static_cast<std::size_t>(thread)];
      for (int band = runStart_[static_cast<std::size_t>(run)];
           band < runStart_[static_cast<std::size_t>(run) + 1]; ++band) {
        const auto b = static_cast<std::size_t>(band);
        if (!changes)
          draw(band, 0, width_, scratch);
        else if (changedMin_[b] < changedMax_[b])
          draw(band, changedMin_[b], changedMax_[b], scratch);
      }
    });
  }
  // Swapping makes this frame the base for the next and hands the old vectors to keeping_ for
  // reuse. An emptied kept_ makes the next FindChanges return false, which draws that frame whole.
  if (retaining) {
    // A frame that draws over what the target held cannot be built on.
    std::swap(kept_, keeping_);
    keptWidth_ = width_;
    keptHeight_ = height_;
    if (passes_[0].background.mode == ClearMode::NOTHING) kept_.clear();
  }
}

// Names the target whose frames build on each other; null turns this off. Between frames its
// pixels must stay as Execute left them, because unchanged columns aren't written again. Another
// target drops the kept frame and layers, which describe the old one.
void Rasterizer::Retain(const RenderTexture* target) {
  if (target == retained_) return;
  retained_ = target;
  kept_.clear();
  layers_.clear();
}

namespace {

// Compares all colours, including those the mode doesn't use, so a change in an unused one merely
// costs a full redraw.
bool SameBackground(const Background& a, const Background& b) {
  const auto same = [](const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  };
  return a.mode == b.mode && same(a.color, b.color) && same(a.top, b.top) && same(a.bottom, b.bottom);
}

}  // namespace

// Copies the passes with a hash per polygon, since Begin clears the queues before the next frame
// can be compared. The copied texture pointers may outlive their textures; FindChanges compares
// them but never follows them.
void Rasterizer::Keep(std::vector<Kept>& kept) const {
  kept.resize(passCount_);
  for (std::size_t k = 0; k < passCount_; ++k) {
    const Pass& pass = passes_[k];
    Kept& out = kept[k];
    out.background = pass.background;
    out.queued = pass.queued;
    out.vertices = pass.vertices;
    out.versions.resize(pass.queued.size());
    out.hashes.resize(pass.queued.size());
    for (std::size_t i = 0; i < pass.queued.size(); ++i) {
      const Queued& q = pass.queued[i];
      const Texture* texture = q.state.texture;
      // The version is recorded now because the same texture object may get new contents later,
      // which the pointer alone would not show.
      out.versions[i] = texture ? texture->Version() : 0;
      // FNV-1a over the corners, the state and the texture's contents.
      std::uint64_t hash = 1469598103934665603ull;
      const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t b = 0; b < size; ++b) hash = (hash ^ bytes[b]) * 1099511628211ull;
      };
      mix(pass.vertices.data() + q.firstVertex, sizeof(PolygonVertex) * q.count);
      mix(&texture, sizeof(texture));
      mix(&out.versions[i], sizeof(std::uint64_t));
      // The state's fields are gathered one by one, so padding bytes between them can't make equal
      // states hash differently.
      const unsigned char flags[3] = {static_cast<unsigned char>(q.state.cull), q.state.depthTest,
                                      q.state.depthWrite};
      mix(flags, sizeof(flags));
      out.hashes[i] = hash;
    }
  }
}

// Finds what differs between the last frame and this one, as a column range per band and per pass.
// False means that there is no usable base and everything must be drawn; true also fills
// changedBands_, redrawn_ and redrawnShare_. A changed background counts as no base, since it
// shows in all rows.
bool Rasterizer::FindChanges(const std::vector<Kept>& now) {
  if (kept_.size() != now.size() || now.empty() || now[0].background.mode == ClearMode::NOTHING ||
      keptWidth_ != width_ || keptHeight_ != height_)
    return false;
  const int bands = (height_ + BAND_ROWS - 1) / BAND_ROWS;
  changedMin_.assign(static_cast<std::size_t>(bands), std::numeric_limits<std::int32_t>::max());
  changedMax_.assign(static_cast<std::size_t>(bands), std::numeric_limits<std::int32_t>::min());
  passChangedMin_.assign(now.size() * bands, std::numeric_limits<std::int32_t>::max());
  passChangedMax_.assign(now.size() * bands, std::numeric_limits<std::int32_t>::min());
  // Marks the pixels a polygon of pass k may touch, with a pixel to spare on every side.
  const auto mark = [&](const Kept& pass, std::size_t k, std::size_t index) {
    const Queued& q = pass.queued[index];
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = minX, maxY = maxX;
    for (std::uint32_t c = 0; c < q.count; ++c) {
      const PolygonVertex& v = pass.vertices[q.firstVertex + c];
      minX = std::min(minX, v.x);
      maxX = std::max(maxX, v.x);
      minY = std::min(minY, v.y);
      maxY = std::max(maxY, v.y);
    }
    // The end column is exclusive: a polygon from x = 10.3 to 12.2 marks 9 up to 15, that is
    // columns 9 to 14. The row bounds below are inclusive.
    const int x0 = std::clamp(static_cast<int>(std::floor(minX)) - 1, 0, width_);
    const int x1 = std::clamp(static_cast<int>(std::ceil(maxX)) + 2, 0, width_);
    const int y0 = std::clamp(static_cast<int>(std::floor(minY)) - 1, 0, height_ - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(maxY)) + 1, 0, height_ - 1);
    if (x0 >= x1) return;
    for (int band = y0 / BAND_ROWS; band <= y1 / BAND_ROWS; ++band) {
      const auto b = static_cast<std::size_t>(band);
      changedMin_[b] = std::min(changedMin_[b], x0);
      changedMax_[b] = std::max(changedMax_[b], x1);
      const std::size_t at = k * static_cast<std::size_t>(bands) + b;
      passChangedMin_[at] = std::min(passChangedMin_[at], x0);
      passChangedMax_[at] = std::max(passChangedMax_[at], x1);
    }
  };
  // Equal hashes can still be a collision, so the contents are compared as well. The corners are
  // compared as bytes; 0.0 and -0.0 then count as different, which only redraws more than needed.
  const auto same = [](const Kept& a, std::size_t i, const Kept& b, std::size_t j) {
    const Queued &p = a.queued[i], &q = b.queued[j];
    return a.hashes[i] == b.hashes[j] && p.count == q.count && p.state.texture == q.state.texture &&
           p.state.cull == q.state.cull && p.state.depthTest == q.state.depthTest &&
           p.state.depthWrite == q.state.depthWrite && a.versions[i] == b.versions[j] &&
           std::memcmp(a.vertices.data() + p.firstVertex, b.vertices.data() + q.firstVertex,
                       sizeof(PolygonVertex) * p.count) == 0;
  };
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> byHash;
  std::vector<std::int64_t> match, tails, tailIndex, previous;
  std::vector<bool> used, keptNew, keptOld;
  for (std::size_t k = 0; k < now.size(); ++k) {
    const Kept &before = kept_[k], &after = now[k];
    if (!SameBackground(before.background, after.background)) return false;
    // Each polygon of this frame is matched with the first unmatched equal one of the last frame.
    byHash.clear();
    // Indices are added in ascending order, so among identical polygons the earliest unused one is
    // matched first and repeats keep their order.
    for (std::uint32_t i = 0; i < before.queued.size(); ++i) byHash[before.hashes[i]].push_back(i);
    used.assign(before.queued.size(), false);
    match.assign(after.queued.size(), -1);
    for (std::size_t j = 0; j < after.queued.size(); ++j) {
      const auto found = byHash.find(after.hashes[j]);
      if (found == byHash.end()) continue;
      for (std::uint32_t i : found->second)
        if (!used[i] && same(before, i, after, j)) {
          used[i] = true;
          match[j] = i;
          break;
        }
    }
    // The matched polygons that keep their order (the longest run of increasing last-frame
    // indices) are unchanged; the rest moved in the draw order.
    tails.clear();
    tailIndex.clear();
    previous.assign(after.queued.size(), -1);
    for (std::size_t j = 0; j < after.queued.size(); ++j) {
      if (match[j] < 0) continue;
      // tails[n] is the smallest last-frame index that can end an increasing run of n + 1 matches.
      // If A B C D becomes A C D B, the matches are 0 2 3 1; the final 1 replaces the 2 in tails,
      // but the longest run is still A C D, and B counts as moved.
      const auto at = std::lower_bound(tails.begin(), tails.end(), match[j]) - tails.begin();
      if (at > 0) previous[j] = tailIndex[static_cast<std::size_t>(at) - 1];
      if (at == static_cast<std::ptrdiff_t>(tails.size())) {
        tails.push_back(match[j]);
        tailIndex.push_back(static_cast<std::int64_t>(j));
      } else {
        tails[static_cast<std::size_t>(at)] = match[j];
        tailIndex[static_cast<std::size_t>(at)] = static_cast<std::int64_t>(j);
      }
    }
    keptNew.assign(after.queued.size(), false);
    keptOld.assign(before.queued.size(), false);
    // tails may mix entries of different runs, so the run is recovered from its last polygon
    // backwards through previous.
    for (std::int64_t j = tailIndex.empty() ? -1 : tailIndex.back(); j >= 0;
         j = previous[static_cast<std::size_t>(j)]) {
      keptNew[static_cast<std::size_t>(j)] = true;
      keptOld[static_cast<std::size_t>(match[static_cast<std::size_t>(j)])] = true;
    }
    // A changed polygon is marked where it is now, to be drawn, and below where it was, to uncover
    // what lay beneath it. A moved one is marked in both places.
    for (std::size_t j = 0; j < after.queued.size(); ++j)
      if (!keptNew[j]) mark(after, k, j);
    for (std::size_t i = 0; i < before.queued.size(); ++i)
      if (!keptOld[i]) mark(before, k, i);
  }
  changedBands_.clear();
  double area = 0.0;
  // Starts inverted, so the first changed band sets all four sides. Bands are visited upwards, so
  // the latest rowEnd is also the highest.
  redrawn_ = {width_, height_, 0, 0};
  for (int band = 0; band < bands; ++band) {
    const auto b = static_cast<std::size_t>(band);
    if (changedMin_[b] >= changedMax_[b]) continue;
    changedBands_.push_back(band);
    const int rowEnd = std::min(height_, (band + 1) * BAND_ROWS);
    area += static_cast<double>(changedMax_[b] - changedMin_[b]) * (rowEnd - band * BAND_ROWS);
    redrawn_ = {std::min(redrawn_.x0, changedMin_[b]), std::min(redrawn_.y0, band * BAND_ROWS),
                std::max(redrawn_.x1, changedMax_[b]), rowEnd};
  }
  if (changedBands_.empty()) redrawn_ = {};
  // Counts the changed columns of each band over its rows, not the bounding rectangle, so two
  // small changes in opposite corners still give a small share.
  redrawnShare_ = area / (static_cast<double>(width_) * height_);
  return true;
}

}  // namespace engine

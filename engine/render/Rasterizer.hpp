#pragma once
// Scan conversion of convex polygons in target pixels and the banded, multi-threaded draw of them
// (internal to the renderer).
//
// Corners are snapped to 1/256 pixel and edges evaluated exactly in integers, with a top-left fill
// rule (y grows upwards, so "top" means the larger y): a pixel centre on an edge belongs to the
// polygon only if that edge is a left edge or a horizontal top edge. Polygons that share an edge
// therefore cover each pixel along it exactly once.
//
// Polygons come in passes (a camera's list, then canvases over it), all for one target; they are
// kept as they come and set up in parallel when the passes are drawn. The target is split into
// bands of rows, and the bands into contiguous runs that shrink as the estimated work left does,
// which the threads take in order: one loop sets up every pass, one draws them. Each band is drawn into the
// thread's own accumulation rows, a pass's polygons front to back (see SpanKernels), then resolved
// over the pass's background (or what the earlier passes left) into the target. A pixel's value
// never depends on the band split or the thread count.
#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/render/CameraParams.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/PolygonClipper.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/SpanKernels.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/ThreadPool.hpp"

namespace engine {

struct PolygonState {
  const Texture* texture = nullptr;
  CullMode cull = CullMode::NONE;
  bool depthTest = false;
  bool depthWrite = false;
};

struct Background {
  ClearMode mode = ClearMode::NOTHING;
  Color color{};   // SOLID_COLOR
  Color top{};     // SKY_GRADIENT, top row
  Color bottom{};  // SKY_GRADIENT, bottom row
};

class Rasterizer {
 public:
  static constexpr int BAND_ROWS = 8;

  // Starts a new pass of polygons for a target of the size, after the passes not yet drawn (which
  // are dropped when they were for another size).
  void Begin(int width, int height);
  // A convex polygon with projected corners (see PolygonVertex), in draw order: later polygons
  // cover earlier ones. Polygons outside the target, facing away when culled, or without area are
  // dropped.
  void AddPolygon(const PolygonVertex* vertices, int count, const PolygonState& state);
  // Ends the current pass: its polygons go over this background.
  void End(const Background& background);
  bool Pending() const { return passCount_ > 0 && !drawn_; }

  // Draws the ended passes, in order, into the target (of the size given to Begin).
  void Execute(RenderTexture& target, ThreadPool& pool);

  // Keeps what `target` shows between frames: a later Execute into it redraws only the bands, and
  // within each its columns, that polygons changed, added, removed or reordered since the last
  // Execute touch (a polygon is the same when its corners, state and texture contents are), or
  // the whole target when the first pass draws over what is there. The passes after the first
  // (overlays) keep their own accumulation too, so where one did not change it is put over the
  // redrawn pixels again rather than drawn again: a moving camera under a still interface draws
  // only the camera's pass. Null, or any other target, draws whole frames. Call it again with
  // null first when anything else writes into the target.
  void Retain(const RenderTexture* target);
  // The share of the target's pixels the last Execute redrew.
  double RedrawnShare() const { return redrawnShare_; }
  // The rectangle of the target the last Execute redrew, columns [x0, x1) of rows [y0, y1); every
  // pixel outside it is as it was. Empty when nothing changed.
  struct Region {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  Region Redrawn() const { return redrawn_; }

 private:
  // One edge of a polygon's left or right side; at row y the bound is floor((c * y + d) / divisor),
  // negated on the left side. step and stepRemainder advance the quotient by one row exactly.
  struct ChainEdge {
    std::int64_t c = 0, d = 0, divisor = 1;
    std::int64_t step = 0, stepRemainder = 0;
    std::int32_t rowMin = 0, rowMax = -1;
  };
  struct Prepared {
    ShadeParams shade;
    SpanKernels::SpanFn span = nullptr;
    std::int32_t rowMin = 0, rowMax = -1;
    std::int32_t width = 0;  // of the bounding box, in pixels, for estimating the work of a band
    std::uint32_t leftFirst = 0, leftCount = 0, rightFirst = 0, rightCount = 0;
  };
  // A polygon as it was added: its corners in the pass's vertices, and where its edges will go.
  struct Queued {
    PolygonState state;
    std::uint32_t firstVertex = 0, count = 0, firstEdge = 0;
  };
  struct Pass {
    std::vector<Queued> queued;
    std::vector<PolygonVertex> vertices;
    // Set up in Execute, one for each queued polygon (rows -1 when it draws nothing).
    std::vector<Prepared> polygons;
    std::vector<ChainEdge> edges;
    Background background;
    bool anyDepthWrite = false;  // found after set-up
  };
  // One per thread, on cache lines of its own: the touched columns change with every span.
  struct alignas(64) Scratch {
    std::vector<std::uint32_t> acc;
    std::vector<float> depth;
    std::array<std::int32_t, BAND_ROWS> touchedMin, touchedMax;
    Scratch() {
      touchedMin.fill(std::numeric_limits<std::int32_t>::max());
      touchedMax.fill(std::numeric_limits<std::int32_t>::min());
    }
  };

  // What a retained frame keeps of each pass to compare the next frame with.
  struct Kept {
    Background background;
    std::vector<Queued> queued;
    std::vector<PolygonVertex> vertices;
    std::vector<std::uint64_t> versions;  // of each polygon's texture
    std::vector<std::uint64_t> hashes;
  };

  // Sets up a queued polygon of the pass into its Prepared slot and its edges.
  void Setup(Pass& pass, std::size_t index) const;
  // Draws the pass's polygons over columns x0..x1-1 of the band into the scratch accumulation rows.
  void RasterizeBand(const Pass& pass, int band, int x0, int x1, Scratch& scratch) const;
  // Columns x0..x1-1 of the band, rasterized and resolved into the target.
  void DrawBand(const Pass& pass, int band, int x0, int x1, Scratch& scratch, RenderTexture& target) const;
  // Columns x0..x1-1 of the band of a retained target: the first pass drawn again, each later one
  // drawn again where it changed (everywhere when `whole`) into its kept accumulation, which then
  // goes over the target.
  void DrawRetainedBand(int band, int x0, int x1, bool whole, Scratch& scratch, RenderTexture& target);
  void DrawPolygon(const Pass& pass, const Prepared& polygon, int y0, int y1, int x0, int x1,
                   Scratch& scratch, bool depthOnly) const;
  // This frame's passes as kept, and from them and the last frame's the columns of each band that
  // changed, in all and in each pass; false when the whole target is to be drawn.
  void Keep(std::vector<Kept>& kept) const;
  bool FindChanges(const std::vector<Kept>& now);
  // Splits the bands into contiguous runs for `threads` participants (one run when alone); run r is
  // bands runStart_[r]..runStart_[r + 1]-1.
  void SplitBands(int bands, int threads);

  int width_ = 0;
  int height_ = 0;
  int accStride_ = 0;
  std::vector<Pass> passes_;  // the first passCount_ are in use; the rest keep their memory
  std::size_t passCount_ = 0;
  bool drawn_ = false;
  std::vector<Scratch> scratch_;
  std::vector<std::pair<std::size_t, std::size_t>> setupChunks_;  // pass, first polygon
  std::vector<double> bandWork_;
  std::vector<int> runStart_;
  // The retained target, the last frame drawn into it (empty when there is none to build on) and,
  // for an Execute that redraws part of it, the changed columns of each band.
  const RenderTexture* retained_ = nullptr;
  std::vector<Kept> kept_, keeping_;
  int keptWidth_ = 0, keptHeight_ = 0;
  std::vector<std::int32_t> changedMin_, changedMax_;
  std::vector<std::int32_t> passChangedMin_, passChangedMax_;  // pass k's band b at k * bands + b
  // The accumulation of a pass after the first over the whole retained target (rows of width_),
  // and in each row the columns from..to-1 outside which it is transparent.
  struct Layer {
    std::vector<std::uint32_t> acc;
    std::vector<std::int32_t> from, to;
  };
  std::vector<Layer> layers_;
  std::vector<int> changedBands_;
  double redrawnShare_ = 1.0;
  Region redrawn_;
};

}  // namespace engine

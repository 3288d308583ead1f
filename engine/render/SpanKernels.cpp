/*
 * Computes the colour of polygon spans, one row at a time, and merges the finished accumulation
 * row into the target. Each scalar kernel finds a source colour per pixel, from a solid value or
 * from Sample, and puts it beneath the earlier layers with Under; the resolve functions add the
 * background last and reset the row. Select and the resolve calls use the SIMD table held in one
 * process-wide atomic pointer, or the scalar kernels when it is null. Polygons must therefore
 * arrive front to back, with the resolve after the last of them.
 */
#include "engine/render/SpanKernels.hpp"

#include <atomic>

#include "engine/render/SpanKernelsSimd.hpp"

namespace engine {
namespace {

// ---- Scalar reference ------------------------------------------------------------------------

constexpr std::uint32_t OPAQUE = 0xFF000000u;

// With alpha at 255 the weight of anything further beneath is 0, so the kernels skip such pixels
// before doing any sampling.
inline bool Saturated(std::uint32_t acc) {
  return (acc & OPAQUE) == OPAQUE;
}

// Divides by 255 to the nearest integer without a division, for products of two bytes. For 128 *
// 127 = 16256, adding 128 gives 16384, then (16384 + 64) >> 8 = 64, where the exact quotient is
// 63.75.
inline std::uint32_t Div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Puts src under acc (both premultiplied).
inline std::uint32_t Under(std::uint32_t acc, std::uint32_t src) {
  const std::uint32_t inv = 255 - (acc >> 24);
  std::uint32_t out = 0;
  // The sums are merged without a clamp, so no channel may exceed its alpha: a premultiplied
  // channel is then at most 255 after adding. Alpha 128 over an opaque source has inv = 127 and
  // gives 128 + 127 = 255.
  for (int shift = 0; shift < 32; shift += 8)
    out |= (((acc >> shift) & 0xFF) + Div255(((src >> shift) & 0xFF) * inv)) << shift;
  return out;
}

// Bilinear sample at 1/64-texel position (t6x, t6y) of the padded texture, times the factors.
inline std::uint32_t Sample(const ShadeParams& p, std::int32_t t6x, std::int32_t t6y,
                            const std::uint16_t f[4]) {
  // The low six bits are the blend weight and the rest is the texel index: position 100 is texel 1
  // with weight 36. The neighbours one column right and one row on are read even at weight 0, so
  // the texture needs them at the clamped maximum too.
  const std::int32_t wx = t6x & 63, wy = t6y & 63;
  const std::uint32_t* e = p.texels + static_cast<std::ptrdiff_t>(t6y >> 6) * p.stride + (t6x >> 6);
  const std::uint32_t lowLeft = e[0], lowRight = e[1], highLeft = e[p.stride], highRight = e[p.stride + 1];
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const int shift = 8 * c;
    const std::int32_t top = static_cast<std::int32_t>((lowLeft >> shift) & 0xFF) * (64 - wx) +
                             static_cast<std::int32_t>((lowRight >> shift) & 0xFF) * wx;
    const std::int32_t bottom = static_cast<std::int32_t>((highLeft >> shift) & 0xFF) * (64 - wx) +
                                static_cast<std::int32_t>((highRight >> shift) & 0xFF) * wx;
    // Both weights and the factor together reach at most 64 * 64 * 256 = 2^20, so the sum peaks at
    // 255 * 2^20, about 267 million, and fits in 32 signed bits.
    const std::int32_t v = top * ((64 - wy) * f[c]) + bottom * (wy * f[c]);
    out |= static_cast<std::uint32_t>(v >> 20) << shift;
  }
  return out;
}

// 16.16 position (with the rounding half folded in) to 1/64 texels, clamped to the padded texture.
inline std::int32_t AffineT6(std::int64_t s, std::int64_t high) {
  // Clamping happens in 64 bits, so only an in-range value is narrowed. The lower bound 512 shifts
  // down to 0, and for size 4 the upper bound 262656 shifts down to 256, which is 4 * 64.
  s = s < 512 ? 512 : (s > high ? high : s);
  return static_cast<std::int32_t>(s >> 10);
}

inline std::int32_t PerspectiveT6(float s, float high) {
  // The order of the comparison matters: NaN fails it and becomes 0, so the integer conversion
  // below gets a finite value.
  s = s > 0.0f ? s : 0.0f;
  s = s < high ? s : high;
  return static_cast<std::int32_t>(s * 64.0f + 0.5f);
}

inline std::int64_t AffineHigh(std::int32_t size) {
  return (static_cast<std::int64_t>(size) << 16) + 512;
}

void SolidScalar(const ShadeParams& p, std::uint32_t* acc, const float*, int, int x0, int x1) {
  for (int x = x0; x < x1; ++x)
    if (!Saturated(acc[x])) acc[x] = Under(acc[x], p.solid);
}

void TexturedAffineScalar(const ShadeParams& p, std::uint32_t* acc, const float*, int y, int x0, int x1) {
  const std::int64_t highX = AffineHigh(p.width), highY = AffineHigh(p.height);
  for (int x = x0; x < x1; ++x) {
    if (Saturated(acc[x])) continue;
    const std::int32_t tx = AffineT6(p.sxA * x + p.sxB * y + p.sxC, highX);
    const std::int32_t ty = AffineT6(p.syA * x + p.syB * y + p.syC, highY);
    acc[x] = Under(acc[x], Sample(p, tx, ty, p.factor));
  }
}

void TexturedPerspectiveScalar(const ShadeParams& p, std::uint32_t* acc, const float*, int y, int x0,
                               int x1) {
  const float fy = static_cast<float>(y);
  // The part of each plane that depends on y is worked out once per row; the loop adds only the x
  // term.
  const float qRow = p.q.b * fy + p.q.c, uRow = p.uq.b * fy + p.uq.c, vRow = p.vq.b * fy + p.vq.c;
  const float highX = static_cast<float>(p.width), highY = static_cast<float>(p.height);
  for (int x = x0; x < x1; ++x) {
    if (Saturated(acc[x])) continue;
    const float fx = static_cast<float>(x);
    const float rq = 1.0f / (p.q.a * fx + qRow);
    // Dividing the interpolated u * q by the interpolated q restores the texel position. The added
    // half moves it into the padded texture: 0.5 becomes 1.0, which is 64 in 1/64 texels and so
    // exactly padded texel 1.
    const std::int32_t tx = PerspectiveT6((p.uq.a * fx + uRow) * rq + 0.5f, highX);
    const std::int32_t ty = PerspectiveT6((p.vq.a * fx + vRow) * rq + 0.5f, highY);
    acc[x] = Under(acc[x], Sample(p, tx, ty, p.factor));
  }
}

// Everything else: vertex colours, depth tests, any mapping; one pixel at a time.
void GenericScalar(const ShadeParams& p, std::uint32_t* acc, const float* depth, int y, int x0, int x1) {
  const float fy = static_cast<float>(y);
  const float qRow = p.q.b * fy + p.q.c, uRow = p.uq.b * fy + p.uq.c, vRow = p.vq.b * fy + p.vq.c;
  const float zRow = p.depth.b * fy + p.depth.c;
  float colorRow[4];
  for (int c = 0; c < 4; ++c) colorRow[c] = p.color[c].b * fy + p.color[c].c;
  const std::int64_t highX = AffineHigh(p.width), highY = AffineHigh(p.height);
  for (int x = x0; x < x1; ++x) {
    if (Saturated(acc[x])) continue;
    const float fx = static_cast<float>(x);
    // Equal depth passes, and a NaN depth fails because the comparison is negated. A null depth
    // row turns the test off.
    if (p.depthTest && depth && !(p.depth.a * fx + zRow <= depth[x])) continue;
    const float rq = p.perspective ? 1.0f / (p.q.a * fx + qRow) : 1.0f;
    std::uint16_t f[4] = {p.factor[0], p.factor[1], p.factor[2], p.factor[3]};
    // Vertex colours replace the uniform factors. In the affine case rq is 1, as the colour planes
    // were not multiplied by q.
    if (p.gouraud)
      for (int c = 0; c < 4; ++c) f[c] = SpanKernels::ColorFactor((p.color[c].a * fx + colorRow[c]) * rq);
    std::uint32_t src;
    if (!p.textured) {
      src = SpanKernels::SolidFromFactors(f);
    } else if (p.perspective) {
      src = Sample(p, PerspectiveT6((p.uq.a * fx + uRow) * rq + 0.5f, static_cast<float>(p.width)),
                   PerspectiveT6((p.vq.a * fx + vRow) * rq + 0.5f, static_cast<float>(p.height)), f);
    } else {
      src = Sample(p, AffineT6(p.sxA * x + p.sxB * y + p.sxC, highX),
                   AffineT6(p.syA * x + p.syB * y + p.syC, highY), f);
    }
    acc[x] = Under(acc[x], src);
  }
}

void ResolveSolidScalar(std::uint32_t* acc, std::uint32_t* dst, int x0, int x1, std::uint32_t background) {
  for (int x = x0; x < x1; ++x) {
    dst[x] = Under(acc[x], background);
    acc[x] = 0;
  }
}

void ResolveOverScalar(std::uint32_t* acc, std::uint32_t* dst, int x0, int x1) {
  for (int x = x0; x < x1; ++x) {
    // dst serves as the bottom layer and must still hold the earlier picture; where nothing was
    // drawn it comes out unchanged.
    dst[x] = Under(acc[x], dst[x]);
    acc[x] = 0;
  }
}

const SimdKernels* Best() {
  const auto tables = SimdKernelsForCpu();
  return tables.empty() ? nullptr : tables.front();
}

// The SIMD table in use; null runs the scalar kernels.
std::atomic<const SimdKernels*>& Current() {
  // Chosen on first use, and the initialisation of a local static is thread-safe.
  static std::atomic<const SimdKernels*> current{Best()};
  return current;
}

const SimdKernels* Simd() {
  // The pointer is read anew on each call, so a switch affects the next Select or resolve, while a
  // function Select has already returned stays the same.
  return Current().load(std::memory_order_relaxed);
}

}  // namespace

void ScalarAffineSpan(const ShadeParams& params, std::uint32_t* acc, const float* depth, int y, int x0,
                      int x1) {
  TexturedAffineScalar(params, acc, depth, y, x0, x1);
}

void ScalarGenericSpan(const ShadeParams& params, std::uint32_t* acc, const float* depth, int y, int x0,
                       int x1) {
  GenericScalar(params, acc, depth, y, x0, x1);
}

void ScalarResolve(std::uint32_t* acc, std::uint32_t* dst, int x0, int x1, const std::uint32_t* background) {
  // A null background means drawing over what dst holds.
  if (background)
    ResolveSolidScalar(acc, dst, x0, x1, *background);
  else
    ResolveOverScalar(acc, dst, x0, x1);
}

SpanKernels::SpanFn SpanKernels::Select(ShadeKind kind) {
  if (const SimdKernels* simd = Simd()) {
    switch (kind) {
      case ShadeKind::SOLID:
        return simd->solid;
      case ShadeKind::TEXTURED_AFFINE:
        return simd->affine;
      case ShadeKind::TEXTURED_PERSPECTIVE:
        return simd->perspective;
      case ShadeKind::GENERIC:
        return simd->generic;
    }
  }
  switch (kind) {
    case ShadeKind::SOLID:
      return SolidScalar;
    case ShadeKind::TEXTURED_AFFINE:
      return TexturedAffineScalar;
    case ShadeKind::TEXTURED_PERSPECTIVE:
      return TexturedPerspectiveScalar;
    case ShadeKind::GENERIC:
      // Leaves the switch for the generic kernel, which handles any combination of flags.
      break;
  }
  return GenericScalar;
}

std::uint16_t SpanKernels::ColorFactor(float c) {
  float v = c * 256.0f + 0.5f;
  v = v > 0.0f ? v : 0.0f;
  // The clamp precedes the conversion because casting an out-of-range float to an integer is
  // undefined. A channel of 0.5 gives 128.5 and truncates to 128.
  v = v < 256.0f ? v : 256.0f;
  return static_cast<std::uint16_t>(v);
}

std::uint32_t SpanKernels::SolidFromFactors(const std::uint16_t factor[4]) {
  std::uint32_t out = 0;
  // Truncates just as Sample does for a white texel, so both agree: factor 128 gives 32640 >> 8 =
  // 127, and factor 256 gives 255.
  for (int c = 0; c < 4; ++c) out |= ((255u * factor[c]) >> 8) << (8 * c);
  return out;
}

void SpanKernels::DepthSpan(const ShadeParams& p, float* depth, int y, int x0, int x1) {
  const float zRow = p.depth.b * static_cast<float>(y) + p.depth.c;
  for (int x = x0; x < x1; ++x) {
    const float z = p.depth.a * static_cast<float>(x) + zRow;
    // A NaN depth fails the comparison and leaves the stored value alone. Accumulated alpha plays
    // no part here, so pixels that are already opaque still get their depth.
    depth[x] = z < depth[x] ? z : depth[x];
  }
}

void SpanKernels::ResolveSolid(std::uint32_t* acc, std::uint32_t* dst, int x0, int x1,
                               std::uint32_t background) {
  if (const SimdKernels* simd = Simd()) return simd->resolve(acc, dst, x0, x1, &background);
  ResolveSolidScalar(acc, dst, x0, x1, background);
}

void SpanKernels::ResolveOver(std::uint32_t* acc, std::uint32_t* dst, int x0, int x1) {
  if (const SimdKernels* simd = Simd()) return simd->resolve(acc, dst, x0, x1, nullptr);
  ResolveOverScalar(acc, dst, x0, x1);
}

bool SpanKernels::SimdAvailable() {
  return Best() != nullptr;
}

void SpanKernels::UseSimd(bool on) {
  // Turning SIMD on goes back to the best table, even if UseSimdTarget had picked another.
  Current().store(on ? Best() : nullptr);
}

bool SpanKernels::UsingSimd() {
  return Simd() != nullptr;
}

std::vector<std::string> SpanKernels::SimdTargets() {
  std::vector<std::string> names;
  for (const SimdKernels* table : SimdKernelsForCpu()) names.emplace_back(table->target);
  return names;
}

bool SpanKernels::UseSimdTarget(std::string_view name) {
  for (const SimdKernels* table : SimdKernelsForCpu())
    if (name == table->target) {
      Current().store(table);
      return true;
    }
  // An unknown name leaves the table in use as it was.
  return false;
}

const char* SpanKernels::SimdTarget() {
  return Simd() ? Simd()->target : "none";
}

}  // namespace engine

// The span kernels in one portable SIMD source (Highway), compiled for x86 AVX2 and AVX-512 (the
// processor picks one at run time), ARM NEON and WebAssembly SIMD128. Every kernel does exactly the
// integer and float operations of the scalar reference in SpanKernels.cpp, lane by lane, so every
// target gives the same pixels.
//
// Pixels are handled a vector of 32-bit lanes at a time, one pixel a lane, each channel taken out
// into its own vector for the arithmetic.
#include "engine/render/SpanKernelsSimd.hpp"

#ifdef SCRAPBEAT_SIMD
#include <vector>

// Only the targets below are dispatched to; the rest are not built. SVE is left out because its
// vectors can be wider than the accumulation rows' padding.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS \
  (HWY_SSSE3 | HWY_SSE4 | HWY_AVX3_DL | HWY_SVE | HWY_SVE2 | HWY_SVE_256 | HWY_SVE2_128 | HWY_WASM_EMU256)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/render/SpanKernelsSimd.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace engine {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

using DU = hn::ScalableTag<std::uint32_t>;
using DI = hn::RebindToSigned<DU>;
using DF = hn::RebindToFloat<DU>;
using VU = hn::Vec<DU>;
using VI = hn::Vec<DI>;
using VF = hn::Vec<DF>;

constexpr std::uint32_t OPAQUE = 0xFF000000u;

HWY_INLINE VU Channel(VU pixels, int c) {
  switch (c) {
    case 0:
      return hn::And(pixels, hn::Set(DU(), 0xFFu));
    case 1:
      return hn::And(hn::ShiftRight<8>(pixels), hn::Set(DU(), 0xFFu));
    case 2:
      return hn::And(hn::ShiftRight<16>(pixels), hn::Set(DU(), 0xFFu));
    default:
      return hn::ShiftRight<24>(pixels);
  }
}

HWY_INLINE VU Place(VU channel, int c) {
  switch (c) {
    case 0:
      return channel;
    case 1:
      return hn::ShiftLeft<8>(channel);
    case 2:
      return hn::ShiftLeft<16>(channel);
    default:
      return hn::ShiftLeft<24>(channel);
  }
}

// (x + 128 + ((x + 128) >> 8)) >> 8, as the scalar Div255.
HWY_INLINE VU Div255(VU x) {
  x = hn::Add(x, hn::Set(DU(), 128u));
  return hn::ShiftRight<8>(hn::Add(x, hn::ShiftRight<8>(x)));
}

HWY_INLINE bool AllSaturated(VU acc) {
  const DU d;
  const VU alpha = hn::Set(d, OPAQUE);
  return hn::AllTrue(d, hn::Eq(hn::And(acc, alpha), alpha));
}

HWY_INLINE bool AllZero(VU v) {
  const DU d;
  return hn::AllTrue(d, hn::Eq(v, hn::Zero(d)));
}

// src (split into channels) under acc: acc + src * (255 - acc.a) / 255 per channel.
HWY_INLINE VU UnderChannels(VU acc, const VU src[4]) {
  const VU inverse = hn::Sub(hn::Set(DU(), 255u), hn::ShiftRight<24>(acc));
  VU out = hn::Zero(DU());
  for (int c = 0; c < 4; ++c)
    out = hn::Or(out, Place(hn::Add(Channel(acc, c), Div255(hn::Mul(src[c], inverse))), c));
  return out;
}

HWY_INLINE VU Under(VU acc, VU src) {
  const VU channels[4] = {Channel(src, 0), Channel(src, 1), Channel(src, 2), Channel(src, 3)};
  return UnderChannels(acc, channels);
}

HWY_INLINE VU LoadAcc(const std::uint32_t* acc) {
  return hn::LoadU(DU(), acc);
}

// Stores out over the first `valid` pixels at acc, leaving the rest as they were.
HWY_INLINE void StoreAcc(std::uint32_t* acc, VU old, VU out, int valid) {
  const DU d;
  if (valid < static_cast<int>(hn::Lanes(d)))
    out = hn::IfThenElse(hn::FirstN(d, static_cast<std::size_t>(valid)), out, old);
  hn::StoreU(out, d, acc);
}

void Solid(const ShadeParams& p, std::uint32_t* acc, const float*, int, int x0, int x1) {
  const DU d;
  const int n = static_cast<int>(hn::Lanes(d));
  const VU src = hn::Set(d, p.solid);
  for (int x = x0; x < x1; x += n) {
    const VU a = LoadAcc(acc + x);
    if (AllSaturated(a)) continue;
    StoreAcc(acc + x, a, AllZero(a) ? src : Under(a, src), x1 - x);
  }
}

// Bilinear samples of the pixels whose 1/64-texel positions are (tx, ty), composited under acc.
// Groups whose four texels are all transparent leave acc as it is.
HWY_INLINE void SampleUnder(const ShadeParams& p, std::uint32_t* acc, VI tx, VI ty, int valid) {
  const DU d;
  const DI di;
  const VU a = LoadAcc(acc);
  const VI index = hn::Add(hn::Mul(hn::ShiftRight<6>(ty), hn::Set(di, p.stride)), hn::ShiftRight<6>(tx));
  const auto* texels = reinterpret_cast<const std::int32_t*>(p.texels);
  const VU lowLeft = hn::BitCast(d, hn::GatherIndex(di, texels, index));
  const VU lowRight = hn::BitCast(d, hn::GatherIndex(di, texels, hn::Add(index, hn::Set(di, 1))));
  const VU highLeft = hn::BitCast(d, hn::GatherIndex(di, texels, hn::Add(index, hn::Set(di, p.stride))));
  const VU highRight = hn::BitCast(d, hn::GatherIndex(di, texels, hn::Add(index, hn::Set(di, p.stride + 1))));
  if (AllZero(hn::Or(hn::Or(lowLeft, lowRight), hn::Or(highLeft, highRight)))) return;
  const VU m63 = hn::Set(d, 63u), m64 = hn::Set(d, 64u);
  const VU wx = hn::And(hn::BitCast(d, tx), m63), wy = hn::And(hn::BitCast(d, ty), m63);
  const VU ix = hn::Sub(m64, wx), iy = hn::Sub(m64, wy);
  VU src[4];
  for (int c = 0; c < 4; ++c) {
    const VU f = hn::Set(d, p.factor[c]);
    const VU top = hn::Add(hn::Mul(Channel(lowLeft, c), ix), hn::Mul(Channel(lowRight, c), wx));
    const VU bottom = hn::Add(hn::Mul(Channel(highLeft, c), ix), hn::Mul(Channel(highRight, c), wx));
    src[c] = hn::ShiftRight<20>(hn::Add(hn::Mul(top, hn::Mul(iy, f)), hn::Mul(bottom, hn::Mul(wy, f))));
  }
  VU out;
  if (AllZero(a)) {
    out = src[0];
    for (int c = 1; c < 4; ++c) out = hn::Or(out, Place(src[c], c));
  } else {
    out = UnderChannels(a, src);
  }
  StoreAcc(acc, a, out, valid);
}

constexpr std::int64_t LANE_SAFE = std::int64_t{1} << 30;

std::int64_t AffineHigh(std::int32_t size) {
  return (static_cast<std::int64_t>(size) << 16) + 512;
}

template <bool Clamp>
HWY_INLINE void AffineLoop(const ShadeParams& p, std::uint32_t* acc, int x0, int x1, std::int64_t sx,
                           std::int64_t sy) {
  const DI di;
  const int n = static_cast<int>(hn::Lanes(di));
  const VI lane = hn::Iota(di, 0);
  VI px = hn::Add(hn::Set(di, static_cast<std::int32_t>(sx)),
                  hn::Mul(lane, hn::Set(di, static_cast<std::int32_t>(p.sxA))));
  VI py = hn::Add(hn::Set(di, static_cast<std::int32_t>(sy)),
                  hn::Mul(lane, hn::Set(di, static_cast<std::int32_t>(p.syA))));
  const VI stepX = hn::Set(di, static_cast<std::int32_t>(p.sxA * n));
  const VI stepY = hn::Set(di, static_cast<std::int32_t>(p.syA * n));
  const VI low = hn::Set(di, 512);
  const VI highX = hn::Set(di, static_cast<std::int32_t>(AffineHigh(p.width)));
  const VI highY = hn::Set(di, static_cast<std::int32_t>(AffineHigh(p.height)));
  for (int x = x0; x < x1; x += n) {
    if (!AllSaturated(LoadAcc(acc + x))) {
      VI tx = px, ty = py;
      if (Clamp) {
        tx = hn::Min(hn::Max(tx, low), highX);
        ty = hn::Min(hn::Max(ty, low), highY);
      }
      SampleUnder(p, acc + x, hn::ShiftRight<10>(tx), hn::ShiftRight<10>(ty), x1 - x);
    }
    px = hn::Add(px, stepX);
    py = hn::Add(py, stepY);
  }
}

void Affine(const ShadeParams& p, std::uint32_t* acc, const float* depth, int y, int x0, int x1) {
  const int n = static_cast<int>(hn::Lanes(DI()));
  // Lanes hold exact positions while the span stays well inside their range; every lane of the
  // last group counts, including those past x1.
  const std::int64_t sx = p.sxA * x0 + p.sxB * y + p.sxC, sy = p.syA * x0 + p.syB * y + p.syC;
  const std::int64_t last = (x1 - x0 + n - 1) / n * n - 1;
  const std::int64_t sxEnd = sx + p.sxA * last, syEnd = sy + p.syA * last;
  const auto safe = [](std::int64_t v) { return v >= -LANE_SAFE && v <= LANE_SAFE; };
  if (!safe(sx) || !safe(sxEnd) || !safe(sy) || !safe(syEnd) || !safe(p.sxA * n) || !safe(p.syA * n)) {
    ScalarAffineSpan(p, acc, depth, y, x0, x1);
    return;
  }
  const std::int64_t highX = AffineHigh(p.width), highY = AffineHigh(p.height);
  const auto inside = [](std::int64_t v, std::int64_t high) { return v >= 512 && v <= high; };
  // Clamping changes nothing when the whole span stays inside the texture.
  if (inside(sx, highX) && inside(sxEnd, highX) && inside(sy, highY) && inside(syEnd, highY))
    AffineLoop<false>(p, acc, x0, x1, sx, sy);
  else
    AffineLoop<true>(p, acc, x0, x1, sx, sy);
}

// Clamps to 0..high (NaN to 0, as the scalar comparison does) and rounds to 1/64 texel.
HWY_INLINE VI PerspectiveT6(VF s, VF high) {
  const DF df;
  s = hn::IfThenElseZero(hn::Gt(s, hn::Zero(df)), s);
  s = hn::Min(s, high);
  return hn::ConvertTo(DI(), hn::Add(hn::Mul(s, hn::Set(df, 64.0f)), hn::Set(df, 0.5f)));
}

void Perspective(const ShadeParams& p, std::uint32_t* acc, const float*, int y, int x0, int x1) {
  const DF df;
  const DI di;
  const int n = static_cast<int>(hn::Lanes(di));
  const float fy = static_cast<float>(y);
  const VF qRow = hn::Set(df, p.q.b * fy + p.q.c), uRow = hn::Set(df, p.uq.b * fy + p.uq.c),
           vRow = hn::Set(df, p.vq.b * fy + p.vq.c);
  const VF qa = hn::Set(df, p.q.a), ua = hn::Set(df, p.uq.a), va = hn::Set(df, p.vq.a);
  const VF highX = hn::Set(df, static_cast<float>(p.width)),
           highY = hn::Set(df, static_cast<float>(p.height));
  const VF one = hn::Set(df, 1.0f), half = hn::Set(df, 0.5f);
  VI xi = hn::Add(hn::Set(di, x0), hn::Iota(di, 0));
  for (int x = x0; x < x1; x += n, xi = hn::Add(xi, hn::Set(di, n))) {
    if (AllSaturated(LoadAcc(acc + x))) continue;
    const VF fx = hn::ConvertTo(df, xi);
    const VF rq = hn::Div(one, hn::Add(hn::Mul(qa, fx), qRow));
    const VI tx = PerspectiveT6(hn::Add(hn::Mul(hn::Add(hn::Mul(ua, fx), uRow), rq), half), highX);
    const VI ty = PerspectiveT6(hn::Add(hn::Mul(hn::Add(hn::Mul(va, fx), vRow), rq), half), highY);
    SampleUnder(p, acc + x, tx, ty, x1 - x);
  }
}

// Whole vectors only: the target row has no padding, and the pixels past x1 may belong to another
// band's thread.
void Resolve(std::uint32_t* acc, std::uint32_t* dst, int x0, int x1, const std::uint32_t* background) {
  const DU d;
  const int n = static_cast<int>(hn::Lanes(d));
  const VU solid = hn::Set(d, background ? *background : 0u);
  int x = x0;
  for (; x + n <= x1; x += n) {
    const VU a = hn::LoadU(d, acc + x);
    if (AllZero(a)) {
      if (background) hn::StoreU(solid, d, dst + x);
      continue;
    }
    hn::StoreU(hn::Zero(d), d, acc + x);
    if (AllSaturated(a))
      hn::StoreU(a, d, dst + x);
    else
      hn::StoreU(Under(a, background ? solid : hn::LoadU(d, dst + x)), d, dst + x);
  }
  ScalarResolve(acc, dst, x, x1, background);
}

}  // namespace

constexpr const char* TargetName() {
  switch (HWY_TARGET) {
    case HWY_AVX3:
      return "AVX3";
    case HWY_AVX2:
      return "AVX2";
    case HWY_NEON:
      return "NEON";
    case HWY_WASM:
      return "WASM";
    default:
      return "other";
  }
}

extern const SimdKernels TABLE;
constexpr SimdKernels TABLE{TargetName(), Solid, Affine, Perspective, Resolve};

}  // namespace HWY_NAMESPACE
}  // namespace engine
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace engine {

namespace {

std::vector<const SimdKernels*> Supported() {
  std::vector<const SimdKernels*> tables;
#if HWY_ARCH_X86
#if HWY_TARGETS & HWY_AVX3
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw"))
    tables.push_back(&N_AVX3::TABLE);
#endif
#if HWY_TARGETS & HWY_AVX2
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2") &&
      __builtin_cpu_supports("f16c"))
    tables.push_back(&N_AVX2::TABLE);
#endif
#elif HWY_ARCH_ARM_A64
  tables.push_back(&N_NEON::TABLE);
#elif HWY_ARCH_WASM
  tables.push_back(&N_WASM::TABLE);
#endif
  return tables;
}

}  // namespace

std::span<const SimdKernels* const> SimdKernelsForCpu() {
  static const std::vector<const SimdKernels*> tables = Supported();
  return tables;
}

}  // namespace engine
#endif

#else

namespace engine {

std::span<const SimdKernels* const> SimdKernelsForCpu() {
  return {};
}

}  // namespace engine

#endif

// The span kernels in one portable SIMD source (Highway), compiled for x86 AVX2 and AVX-512 (the
// processor picks one at run time), ARM NEON and WebAssembly SIMD128. Every kernel does exactly the
// integer and float operations of the scalar reference in SpanKernels.cpp, lane by lane, so every
// target gives the same pixels.
//
// Pixels are handled a vector of 32-bit lanes at a time, one pixel a lane.
#include "engine/render/SpanKernelsSimd.hpp"

#ifdef SCRAPBEAT_SIMD
#include <algorithm>
#include <cstring>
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

// Channels are worked on two at a time: R and B (the even pair) or G and A (the odd pair), each
// in the low byte of a 16-bit field of the lane. Products of a field with a value up to 255 stay
// inside the field.
constexpr std::uint32_t LOW_BYTES = 0x00FF00FFu;

HWY_INLINE VU EvenPair(VU pixels) {
  return hn::And(pixels, hn::Set(DU(), LOW_BYTES));
}

HWY_INLINE VU OddPair(VU pixels) {
  return hn::And(hn::ShiftRight<8>(pixels), hn::Set(DU(), LOW_BYTES));
}

// The pairs back into pixels. A sum past 255 reaches into the next channel's lowest bit exactly as
// the scalar kernels' shifted ORs do.
HWY_INLINE VU Join(VU even, VU odd) {
  return hn::Or(even, hn::ShiftLeft<8>(odd));
}

// The scalar Div255, (x + 128 + ((x + 128) >> 8)) >> 8, on both fields (each at most 255 * 255).
HWY_INLINE VU Div255Pair(VU x) {
  const VU low = hn::Set(DU(), LOW_BYTES);
  x = hn::Add(x, hn::Set(DU(), 0x00800080u));
  return hn::And(hn::ShiftRight<8>(hn::Add(x, hn::And(hn::ShiftRight<8>(x), low))), low);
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

// The source (as pairs) under acc: acc + src * (255 - acc.a) / 255 per channel.
HWY_INLINE VU UnderPairs(VU acc, VU srcEven, VU srcOdd) {
  const VU inverse = hn::Sub(hn::Set(DU(), 255u), hn::ShiftRight<24>(acc));
  return Join(hn::Add(EvenPair(acc), Div255Pair(hn::Mul(srcEven, inverse))),
              hn::Add(OddPair(acc), Div255Pair(hn::Mul(srcOdd, inverse))));
}

HWY_INLINE VU Under(VU acc, VU src) {
  return UnderPairs(acc, EvenPair(src), OddPair(src));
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

// The four texels of each lane's bilinear sample at padded texel index `index`. Each row's pair of
// texels is one 8-byte load; lanes are split into left and right texels afterwards.
HWY_INLINE void Fetch(const std::uint32_t* texels, std::int32_t stride, VI index, VU& lowLeft, VU& lowRight,
                      VU& highLeft, VU& highRight) {
  const DU d;
#if HWY_TARGET == HWY_SCALAR
  const DI di;
  const auto* base = reinterpret_cast<const std::int32_t*>(texels);
  lowLeft = hn::BitCast(d, hn::GatherIndex(di, base, index));
  lowRight = hn::BitCast(d, hn::GatherIndex(di, base, hn::Add(index, hn::Set(di, 1))));
  highLeft = hn::BitCast(d, hn::GatherIndex(di, base, hn::Add(index, hn::Set(di, stride))));
  highRight = hn::BitCast(d, hn::GatherIndex(di, base, hn::Add(index, hn::Set(di, stride + 1))));
#else
#if HWY_TARGET == HWY_AVX3
  // Most groups read a short run of texels (a texture drawn near its size or magnified): when every
  // lane's pair lies within 32 texels, the run is loaded once per row and the lanes pick from it.
  // The masked loads read only texels the lanes' own loads would.
  {
    const DI di;
    const std::int32_t lo = hn::GetLane(hn::MinOfLanes(di, index));
    const std::int32_t count = hn::GetLane(hn::MaxOfLanes(di, index)) + 2 - lo;
    if (count <= 32) {
      const __mmask16 first = _cvtu32_mask16(count >= 16 ? 0xFFFFu : (1u << count) - 1u);
      const __mmask16 second = _cvtu32_mask16(count <= 16 ? 0u : (1u << (count - 16)) - 1u);
      const __m512i left = _mm512_sub_epi32(index.raw, _mm512_set1_epi32(lo));
      const __m512i right = _mm512_add_epi32(left, _mm512_set1_epi32(1));
      const auto pick = [&](const std::uint32_t* run, VU& leftTexels, VU& rightTexels) {
        const __m512i a = _mm512_maskz_loadu_epi32(first, run),
                      b = _mm512_maskz_loadu_epi32(second, run + 16);
        leftTexels = VU{_mm512_permutex2var_epi32(a, left, b)};
        rightTexels = VU{_mm512_permutex2var_epi32(a, right, b)};
      };
      pick(texels + lo, lowLeft, lowRight);
      pick(texels + lo + stride, highLeft, highRight);
      return;
    }
  }
#endif
  constexpr std::size_t MAX = HWY_LANES(std::uint32_t);
  const std::size_t n = hn::Lanes(d);
  HWY_ALIGN std::int32_t at[MAX];
  HWY_ALIGN std::uint64_t low[MAX], high[MAX];
  hn::Store(index, DI(), at);
  for (std::size_t i = 0; i < n; ++i) {
    std::memcpy(&low[i], texels + at[i], sizeof(std::uint64_t));
    std::memcpy(&high[i], texels + at[i] + stride, sizeof(std::uint64_t));
  }
  const auto* low32 = reinterpret_cast<const std::uint32_t*>(low);
  const auto* high32 = reinterpret_cast<const std::uint32_t*>(high);
  const VU low0 = hn::Load(d, low32), low1 = hn::Load(d, low32 + n);
  const VU high0 = hn::Load(d, high32), high1 = hn::Load(d, high32 + n);
  lowLeft = hn::ConcatEven(d, low1, low0);
  lowRight = hn::ConcatOdd(d, low1, low0);
  highLeft = hn::ConcatEven(d, high1, high0);
  highRight = hn::ConcatOdd(d, high1, high0);
#endif
}

// How the colour factors enter a sample: all 256 (white, the common case), one factor for every
// channel, or one per channel.
enum class Tint { PLAIN, GREY, COLOURED };

Tint TintOf(const ShadeParams& p) {
  if (p.factor[0] == 256 && p.factor[1] == 256 && p.factor[2] == 256 && p.factor[3] == 256)
    return Tint::PLAIN;
  if (p.factor[0] == p.factor[3] && p.factor[1] == p.factor[3] && p.factor[2] == p.factor[3])
    return Tint::GREY;
  return Tint::COLOURED;
}

// One channel of the sample: (top * (64 - wy) * f + bottom * wy * f) >> 20 from the weights times
// f, which for f = 256 is (top * (64 - wy) + bottom * wy) >> 12 exactly.
template <Tint T>
HWY_INLINE VU Vertical(VU top, VU bottom, VU upper, VU lower) {
  const VU sum = hn::Add(hn::Mul(top, upper), hn::Mul(bottom, lower));
  return T == Tint::PLAIN ? hn::ShiftRight<12>(sum) : hn::ShiftRight<20>(sum);
}

#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_AVX3
// On x86 the sample is made with multiply-adds of byte pairs (across each row) and of word pairs
// (between the rows), one channel per 16-bit or 32-bit lane: the same integers as Vertical below,
// in fewer instructions. Every step works within 128-bit blocks, on pixels 0, 1, 4, 5 ("low") and
// 2, 3, 6, 7 ("high") of each 256 bits, and the final packs put the pixels back in order. The
// instructions are named once for either width.
#if HWY_TARGET == HWY_AVX2
using Raw = __m256i;
#define SCRAPBEAT_X86(op) _mm256_##op
template <int kLane>
HWY_INLINE Raw Spread32(Raw a) {
  return _mm256_shuffle_epi32(a, kLane * 0x55);
}
#else
using Raw = __m512i;
#define SCRAPBEAT_X86(op) _mm512_##op
template <int kLane>
HWY_INLINE Raw Spread32(Raw a) {
  return _mm512_shuffle_epi32(a, static_cast<_MM_PERM_ENUM>(kLane * 0x55));
}
#endif

template <Tint T>
HWY_INLINE VU BilinearPixels(const ShadeParams& p, VU lowLeft, VU lowRight, VU highLeft, VU highRight, VU wx,
                             VU wy) {
  const DU d;
  const VU m64 = hn::Set(d, 64u);
  // Across each row: byte pairs (left, right) times (64 - wx, wx), one channel a 16-bit lane.
  const VU across = hn::Or(hn::Sub(m64, wx), hn::ShiftLeft<8>(wx));
  const VU h = hn::Or(across, hn::ShiftLeft<16>(across));
  const Raw hLow = SCRAPBEAT_X86(unpacklo_epi32)(h.raw, h.raw),
            hHigh = SCRAPBEAT_X86(unpackhi_epi32)(h.raw, h.raw);
  const Raw topLow =
      SCRAPBEAT_X86(maddubs_epi16)(SCRAPBEAT_X86(unpacklo_epi8)(lowLeft.raw, lowRight.raw), hLow);
  const Raw topHigh =
      SCRAPBEAT_X86(maddubs_epi16)(SCRAPBEAT_X86(unpackhi_epi8)(lowLeft.raw, lowRight.raw), hHigh);
  const Raw bottomLow =
      SCRAPBEAT_X86(maddubs_epi16)(SCRAPBEAT_X86(unpacklo_epi8)(highLeft.raw, highRight.raw), hLow);
  const Raw bottomHigh =
      SCRAPBEAT_X86(maddubs_epi16)(SCRAPBEAT_X86(unpackhi_epi8)(highLeft.raw, highRight.raw), hHigh);
  // Between the rows: word pairs (top, bottom) times (64 - wy, wy), times the channel's factor.
  const VU between = hn::Or(hn::Sub(m64, wy), hn::ShiftLeft<16>(wy));
  Raw v[4] = {Spread32<0>(between.raw), Spread32<1>(between.raw), Spread32<2>(between.raw),
              Spread32<3>(between.raw)};
  if (T != Tint::PLAIN) {
    HWY_ALIGN const std::uint32_t pairs[4] = {p.factor[0] * 0x10001u, p.factor[1] * 0x10001u,
                                              p.factor[2] * 0x10001u, p.factor[3] * 0x10001u};
    const VU factors = hn::LoadDup128(d, pairs);
    for (Raw& weights : v) weights = SCRAPBEAT_X86(mullo_epi16)(weights, factors.raw);
  }
  Raw channels[4] = {
      SCRAPBEAT_X86(madd_epi16)(SCRAPBEAT_X86(unpacklo_epi16)(topLow, bottomLow), v[0]),    // pixel 0 (and 4)
      SCRAPBEAT_X86(madd_epi16)(SCRAPBEAT_X86(unpackhi_epi16)(topLow, bottomLow), v[1]),    // pixel 1
      SCRAPBEAT_X86(madd_epi16)(SCRAPBEAT_X86(unpacklo_epi16)(topHigh, bottomHigh), v[2]),  // pixel 2
      SCRAPBEAT_X86(madd_epi16)(SCRAPBEAT_X86(unpackhi_epi16)(topHigh, bottomHigh), v[3])};  // pixel 3
  for (Raw& c : channels)
    c = T == Tint::PLAIN ? SCRAPBEAT_X86(srli_epi32)(c, 12) : SCRAPBEAT_X86(srli_epi32)(c, 20);
  return VU{SCRAPBEAT_X86(packus_epi16)(SCRAPBEAT_X86(packus_epi32)(channels[0], channels[1]),
                                        SCRAPBEAT_X86(packus_epi32)(channels[2], channels[3]))};
}
#undef SCRAPBEAT_X86
#endif

// Bilinear samples of the pixels whose 1/64-texel positions are (tx, ty), composited under acc.
// Groups whose four texels are all transparent leave acc as it is.
template <Tint T>
HWY_INLINE void SampleUnder(const ShadeParams& p, std::uint32_t* acc, VI tx, VI ty, int valid) {
  const DU d;
  const DI di;
  const VU a = LoadAcc(acc);
  const VI index = hn::Add(hn::Mul(hn::ShiftRight<6>(ty), hn::Set(di, p.stride)), hn::ShiftRight<6>(tx));
  VU lowLeft, lowRight, highLeft, highRight;
  Fetch(p.texels, p.stride, index, lowLeft, lowRight, highLeft, highRight);
  if (AllZero(hn::Or(hn::Or(lowLeft, lowRight), hn::Or(highLeft, highRight)))) return;
  const VU m63 = hn::Set(d, 63u);
  const VU wx = hn::And(hn::BitCast(d, tx), m63), wy = hn::And(hn::BitCast(d, ty), m63);
#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_AVX3
  const VU src = BilinearPixels<T>(p, lowLeft, lowRight, highLeft, highRight, wx, wy);
  StoreAcc(acc, a, AllZero(a) ? src : Under(a, src), valid);
#else
  const VU m64 = hn::Set(d, 64u), field = hn::Set(d, 0xFFFFu);
  const VU ix = hn::Sub(m64, wx), iy = hn::Sub(m64, wy);
  // Across each row first, two channels at a time (each field at most 255 * 64).
  const VU topEven = hn::Add(hn::Mul(EvenPair(lowLeft), ix), hn::Mul(EvenPair(lowRight), wx));
  const VU topOdd = hn::Add(hn::Mul(OddPair(lowLeft), ix), hn::Mul(OddPair(lowRight), wx));
  const VU bottomEven = hn::Add(hn::Mul(EvenPair(highLeft), ix), hn::Mul(EvenPair(highRight), wx));
  const VU bottomOdd = hn::Add(hn::Mul(OddPair(highLeft), ix), hn::Mul(OddPair(highRight), wx));
  // Then between the rows, one channel at a time, with the vertical weights times each factor.
  VU upper[4], lower[4];
  for (int c = 0; c < 4; ++c) {
    if (T == Tint::PLAIN || (T == Tint::GREY && c > 0)) {
      upper[c] = T == Tint::PLAIN ? iy : upper[0];
      lower[c] = T == Tint::PLAIN ? wy : lower[0];
    } else {
      const VU f = hn::Set(d, p.factor[c]);
      upper[c] = hn::Mul(iy, f);
      lower[c] = hn::Mul(wy, f);
    }
  }
  const VU r = Vertical<T>(hn::And(topEven, field), hn::And(bottomEven, field), upper[0], lower[0]);
  const VU b = Vertical<T>(hn::ShiftRight<16>(topEven), hn::ShiftRight<16>(bottomEven), upper[2], lower[2]);
  const VU g = Vertical<T>(hn::And(topOdd, field), hn::And(bottomOdd, field), upper[1], lower[1]);
  const VU alpha = Vertical<T>(hn::ShiftRight<16>(topOdd), hn::ShiftRight<16>(bottomOdd), upper[3], lower[3]);
  const VU srcEven = hn::Or(r, hn::ShiftLeft<16>(b)), srcOdd = hn::Or(g, hn::ShiftLeft<16>(alpha));
  StoreAcc(acc, a, AllZero(a) ? Join(srcEven, srcOdd) : UnderPairs(a, srcEven, srcOdd), valid);
#endif
}

constexpr std::int64_t LANE_SAFE = std::int64_t{1} << 30;

std::int64_t AffineHigh(std::int32_t size) {
  return (static_cast<std::int64_t>(size) << 16) + 512;
}

// Whether a group of affine samples whose 16.16 positions (padded, rounding half included) run
// from (sx0, sy0) to (sx1, sy1) reads any visible texel. The group's box of padded texels, one more
// on the right and above for the bilinear neighbours, is checked against the bands' visible
// columns; padded texels outside the image repeat its edge.
HWY_INLINE bool ReadsVisible(const ShadeParams& p, std::int64_t sx0, std::int64_t sy0, std::int64_t sx1,
                             std::int64_t sy1) {
  const auto texel = [](std::int64_t s, std::int32_t size, bool high) {
    const std::int64_t padded = (s >> 16) + (high ? 1 : 0);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(padded - 1, 0, size - 1));
  };
  const std::int32_t c0 = texel(std::min(sx0, sx1), p.width, false),
                     c1 = texel(std::max(sx0, sx1), p.width, true);
  const std::int32_t r0 = texel(std::min(sy0, sy1), p.height, false),
                     r1 = texel(std::max(sy0, sy1), p.height, true);
  for (std::int32_t band = r0 >> 3; band <= r1 >> 3; ++band) {
    const std::int32_t* columns = p.visibleBands + 2 * band;
    if (columns[0] <= c1 && columns[1] >= c0) return true;
  }
  return false;
}

template <bool Clamp, Tint T>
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
  // The first lane's position, and from it the last lane's, for skipping transparent groups.
  std::int64_t groupX = sx, groupY = sy;
  const std::int64_t spanX = p.sxA * (n - 1), spanY = p.syA * (n - 1);
  for (int x = x0; x < x1; x += n, groupX += p.sxA * n, groupY += p.syA * n) {
    if (p.visibleBands && !ReadsVisible(p, groupX, groupY, groupX + spanX, groupY + spanY)) {
      px = hn::Add(px, stepX);
      py = hn::Add(py, stepY);
      continue;
    }
    if (!AllSaturated(LoadAcc(acc + x))) {
      VI tx = px, ty = py;
      if (Clamp) {
        tx = hn::Min(hn::Max(tx, low), highX);
        ty = hn::Min(hn::Max(ty, low), highY);
      }
      SampleUnder<T>(p, acc + x, hn::ShiftRight<10>(tx), hn::ShiftRight<10>(ty), x1 - x);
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
  const bool clamp =
      !(inside(sx, highX) && inside(sxEnd, highX) && inside(sy, highY) && inside(syEnd, highY));
  switch (TintOf(p)) {
    case Tint::PLAIN:
      return clamp ? AffineLoop<true, Tint::PLAIN>(p, acc, x0, x1, sx, sy)
                   : AffineLoop<false, Tint::PLAIN>(p, acc, x0, x1, sx, sy);
    case Tint::GREY:
      return clamp ? AffineLoop<true, Tint::GREY>(p, acc, x0, x1, sx, sy)
                   : AffineLoop<false, Tint::GREY>(p, acc, x0, x1, sx, sy);
    case Tint::COLOURED:
      return clamp ? AffineLoop<true, Tint::COLOURED>(p, acc, x0, x1, sx, sy)
                   : AffineLoop<false, Tint::COLOURED>(p, acc, x0, x1, sx, sy);
  }
}

// Clamps to 0..high (NaN to 0, as the scalar comparison does) and rounds to 1/64 texel.
HWY_INLINE VI PerspectiveT6(VF s, VF high) {
  const DF df;
  s = hn::IfThenElseZero(hn::Gt(s, hn::Zero(df)), s);
  s = hn::Min(s, high);
  return hn::ConvertTo(DI(), hn::Add(hn::Mul(s, hn::Set(df, 64.0f)), hn::Set(df, 0.5f)));
}

template <Tint T>
void PerspectiveLoop(const ShadeParams& p, std::uint32_t* acc, int y, int x0, int x1) {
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
    SampleUnder<T>(p, acc + x, tx, ty, x1 - x);
  }
}

void Perspective(const ShadeParams& p, std::uint32_t* acc, const float*, int y, int x0, int x1) {
  switch (TintOf(p)) {
    case Tint::PLAIN:
      return PerspectiveLoop<Tint::PLAIN>(p, acc, y, x0, x1);
    case Tint::GREY:
      return PerspectiveLoop<Tint::GREY>(p, acc, y, x0, x1);
    case Tint::COLOURED:
      return PerspectiveLoop<Tint::COLOURED>(p, acc, y, x0, x1);
  }
}

// Vertex colours, depth tests and either mapping, a vector of pixels at a time: the float and
// integer steps of the scalar generic kernel, lane by lane.

// SpanKernels::ColorFactor on every lane: (c * 256 + 0.5) clamped to 0..256 (NaN to 0), truncated.
HWY_INLINE VU ColorFactors(VF c) {
  const DF df;
  VF v = hn::Add(hn::Mul(c, hn::Set(df, 256.0f)), hn::Set(df, 0.5f));
  v = hn::IfThenElseZero(hn::Gt(v, hn::Zero(df)), v);
  v = hn::Min(v, hn::Set(df, 256.0f));
  return hn::BitCast(DU(), hn::ConvertTo(DI(), v));
}

// Bilinear samples at 1/64-texel positions (tx, ty) times per-lane factors f, as pairs.
HWY_INLINE void SamplePairs(const ShadeParams& p, VI tx, VI ty, const VU f[4], VU& srcEven, VU& srcOdd) {
  const DU d;
  const DI di;
  const VI index = hn::Add(hn::Mul(hn::ShiftRight<6>(ty), hn::Set(di, p.stride)), hn::ShiftRight<6>(tx));
  VU lowLeft, lowRight, highLeft, highRight;
  Fetch(p.texels, p.stride, index, lowLeft, lowRight, highLeft, highRight);
  const VU m63 = hn::Set(d, 63u), m64 = hn::Set(d, 64u), field = hn::Set(d, 0xFFFFu);
  const VU wx = hn::And(hn::BitCast(d, tx), m63), wy = hn::And(hn::BitCast(d, ty), m63);
  const VU ix = hn::Sub(m64, wx), iy = hn::Sub(m64, wy);
  const VU topEven = hn::Add(hn::Mul(EvenPair(lowLeft), ix), hn::Mul(EvenPair(lowRight), wx));
  const VU topOdd = hn::Add(hn::Mul(OddPair(lowLeft), ix), hn::Mul(OddPair(lowRight), wx));
  const VU bottomEven = hn::Add(hn::Mul(EvenPair(highLeft), ix), hn::Mul(EvenPair(highRight), wx));
  const VU bottomOdd = hn::Add(hn::Mul(OddPair(highLeft), ix), hn::Mul(OddPair(highRight), wx));
  const auto channel = [&](VU top, VU bottom, VU factor) {
    return Vertical<Tint::COLOURED>(top, bottom, hn::Mul(iy, factor), hn::Mul(wy, factor));
  };
  const VU r = channel(hn::And(topEven, field), hn::And(bottomEven, field), f[0]);
  const VU b = channel(hn::ShiftRight<16>(topEven), hn::ShiftRight<16>(bottomEven), f[2]);
  const VU g = channel(hn::And(topOdd, field), hn::And(bottomOdd, field), f[1]);
  const VU alpha = channel(hn::ShiftRight<16>(topOdd), hn::ShiftRight<16>(bottomOdd), f[3]);
  srcEven = hn::Or(r, hn::ShiftLeft<16>(b));
  srcOdd = hn::Or(g, hn::ShiftLeft<16>(alpha));
}

// The affine texel position of the lanes, clamped and in 1/64 texels; s is the 16.16 position.
HWY_INLINE VI AffineT6(VI s, VI high) {
  return hn::ShiftRight<10>(hn::Min(hn::Max(s, hn::Set(DI(), 512)), high));
}

void Generic(const ShadeParams& p, std::uint32_t* acc, const float* depth, int y, int x0, int x1) {
  const DU d;
  const DI di;
  const DF df;
  const int n = static_cast<int>(hn::Lanes(d));
  // Affine positions are stepped in 32-bit lanes, exact while the span stays well inside them.
  const bool affine = p.textured && !p.perspective;
  std::int64_t sx = 0, sy = 0;
  if (affine) {
    sx = p.sxA * x0 + p.sxB * y + p.sxC;
    sy = p.syA * x0 + p.syB * y + p.syC;
    const std::int64_t last = (x1 - x0 + n - 1) / n * n - 1;
    const auto safe = [](std::int64_t v) { return v >= -LANE_SAFE && v <= LANE_SAFE; };
    if (!safe(sx) || !safe(sx + p.sxA * last) || !safe(sy) || !safe(sy + p.syA * last) || !safe(p.sxA * n) ||
        !safe(p.syA * n)) {
      ScalarGenericSpan(p, acc, depth, y, x0, x1);
      return;
    }
  }
  const bool depthTest = p.depthTest && depth;
  const float fy = static_cast<float>(y);
  const VF qRow = hn::Set(df, p.q.b * fy + p.q.c), uRow = hn::Set(df, p.uq.b * fy + p.uq.c),
           vRow = hn::Set(df, p.vq.b * fy + p.vq.c), zRow = hn::Set(df, p.depth.b * fy + p.depth.c);
  const VF qa = hn::Set(df, p.q.a), ua = hn::Set(df, p.uq.a), va = hn::Set(df, p.vq.a),
           za = hn::Set(df, p.depth.a);
  VF colorA[4], colorRow[4];
  VU factor[4];
  for (int c = 0; c < 4; ++c) {
    colorA[c] = hn::Set(df, p.color[c].a);
    colorRow[c] = hn::Set(df, p.color[c].b * fy + p.color[c].c);
    factor[c] = hn::Set(d, p.factor[c]);
  }
  const VF one = hn::Set(df, 1.0f), half = hn::Set(df, 0.5f);
  const VF highXf = hn::Set(df, static_cast<float>(p.width)),
           highYf = hn::Set(df, static_cast<float>(p.height));
  const VI lane = hn::Iota(di, 0);
  VI px = hn::Add(hn::Set(di, static_cast<std::int32_t>(sx)),
                  hn::Mul(lane, hn::Set(di, static_cast<std::int32_t>(p.sxA))));
  VI py = hn::Add(hn::Set(di, static_cast<std::int32_t>(sy)),
                  hn::Mul(lane, hn::Set(di, static_cast<std::int32_t>(p.syA))));
  const VI stepX = hn::Set(di, static_cast<std::int32_t>(p.sxA * n));
  const VI stepY = hn::Set(di, static_cast<std::int32_t>(p.syA * n));
  const VI highX = hn::Set(di, static_cast<std::int32_t>(AffineHigh(p.width)));
  const VI highY = hn::Set(di, static_cast<std::int32_t>(AffineHigh(p.height)));
  const VU alphaBits = hn::Set(d, OPAQUE);
  VI xi = hn::Add(hn::Set(di, x0), lane);
  for (int x = x0; x < x1;
       x += n, xi = hn::Add(xi, hn::Set(di, n)), px = hn::Add(px, stepX), py = hn::Add(py, stepY)) {
    const VU a = LoadAcc(acc + x);
    const int valid = x1 - x;
    // The lanes that take a sample: inside the span, not yet opaque, and passing the depth test.
    auto draw = hn::AndNot(hn::RebindMask(d, hn::Eq(hn::And(a, alphaBits), alphaBits)),
                           hn::FirstN(d, static_cast<std::size_t>(valid < n ? valid : n)));
    const VF fx = hn::ConvertTo(df, xi);
    if (depthTest) {
      // The depth row has no padding: the last group reads a copy.
      HWY_ALIGN float tail[HWY_LANES(float)] = {};
      const float* row = depth + x;
      if (valid < n) {
        std::memcpy(tail, row, sizeof(float) * static_cast<std::size_t>(valid));
        row = tail;
      }
      const VF z = hn::Add(hn::Mul(za, fx), zRow);
      draw = hn::And(draw, hn::RebindMask(d, hn::Le(z, hn::LoadU(df, row))));
    }
    if (hn::AllFalse(d, draw)) continue;
    const VF rq = p.perspective ? hn::Div(one, hn::Add(hn::Mul(qa, fx), qRow)) : one;
    VU f[4] = {factor[0], factor[1], factor[2], factor[3]};
    if (p.gouraud)
      for (int c = 0; c < 4; ++c) {
        const VF value = hn::Add(hn::Mul(colorA[c], fx), colorRow[c]);
        f[c] = ColorFactors(p.perspective ? hn::Mul(value, rq) : value);
      }
    VU srcEven, srcOdd;
    if (!p.textured) {
      // SolidFromFactors: (255 * f) >> 8 per channel.
      const VU m255 = hn::Set(d, 255u);
      const auto solid = [&](VU factorOf) { return hn::ShiftRight<8>(hn::Mul(factorOf, m255)); };
      srcEven = hn::Or(solid(f[0]), hn::ShiftLeft<16>(solid(f[2])));
      srcOdd = hn::Or(solid(f[1]), hn::ShiftLeft<16>(solid(f[3])));
    } else if (p.perspective) {
      const VI tx = PerspectiveT6(hn::Add(hn::Mul(hn::Add(hn::Mul(ua, fx), uRow), rq), half), highXf);
      const VI ty = PerspectiveT6(hn::Add(hn::Mul(hn::Add(hn::Mul(va, fx), vRow), rq), half), highYf);
      SamplePairs(p, tx, ty, f, srcEven, srcOdd);
    } else {
      SamplePairs(p, AffineT6(px, highX), AffineT6(py, highY), f, srcEven, srcOdd);
    }
    hn::StoreU(hn::IfThenElse(draw, UnderPairs(a, srcEven, srcOdd), a), d, acc + x);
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
constexpr SimdKernels TABLE{TargetName(), Solid, Affine, Perspective, Generic, Resolve};

}  // namespace HWY_NAMESPACE
}  // namespace engine
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#if HWY_ARCH_X86
#include <cpuid.h>
#endif

namespace engine {

namespace {

#if HWY_ARCH_X86
// F16C, which Highway's AVX2 target assumes, read from CPUID (clang's __builtin_cpu_supports does
// not know it).
bool HasF16c() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_F16C) != 0;
}
#endif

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
      HasF16c())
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

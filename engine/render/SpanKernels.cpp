#include "engine/render/SpanKernels.hpp"

#include <atomic>

#if defined(__x86_64__)
#include <immintrin.h>
#define SCRAPBEAT_HAVE_AVX2 1
#define SCRAPBEAT_AVX2 __attribute__((target("avx2")))
#endif

namespace engine {
namespace {

// ---- Scalar reference ------------------------------------------------------------------------

constexpr std::uint32_t OPAQUE = 0xFF000000u;

inline bool Saturated(std::uint32_t acc) {
  return (acc & OPAQUE) == OPAQUE;
}

inline std::uint32_t Div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Puts src under acc (both premultiplied).
inline std::uint32_t Under(std::uint32_t acc, std::uint32_t src) {
  const std::uint32_t inv = 255 - (acc >> 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= (((acc >> shift) & 0xFF) + Div255(((src >> shift) & 0xFF) * inv)) << shift;
  return out;
}

// Bilinear sample at 1/64-texel position (t6x, t6y) of the padded texture, times the factors.
inline std::uint32_t Sample(const ShadeParams& p, std::int32_t t6x, std::int32_t t6y,
                            const std::uint16_t f[4]) {
  const std::int32_t wx = t6x & 63, wy = t6y & 63;
  const std::uint64_t* e = p.texels + static_cast<std::ptrdiff_t>(t6y >> 6) * p.stride + (t6x >> 6);
  const std::uint64_t left = e[0], right = e[1];
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const int shift = 8 * c;
    const std::int32_t top = static_cast<std::int32_t>((left >> shift) & 0xFF) * (64 - wx) +
                             static_cast<std::int32_t>((right >> shift) & 0xFF) * wx;
    const std::int32_t bottom = static_cast<std::int32_t>((left >> (shift + 32)) & 0xFF) * (64 - wx) +
                                static_cast<std::int32_t>((right >> (shift + 32)) & 0xFF) * wx;
    const std::int32_t v = top * ((64 - wy) * f[c]) + bottom * (wy * f[c]);
    out |= static_cast<std::uint32_t>(v >> 20) << shift;
  }
  return out;
}

// 16.16 position (with the rounding half folded in) to 1/64 texels, clamped to the padded texture.
inline std::int32_t AffineT6(std::int64_t s, std::int64_t high) {
  s = s < 512 ? 512 : (s > high ? high : s);
  return static_cast<std::int32_t>(s >> 10);
}

inline std::int32_t PerspectiveT6(float s, float high) {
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
  const float qRow = p.q.b * fy + p.q.c, uRow = p.uq.b * fy + p.uq.c, vRow = p.vq.b * fy + p.vq.c;
  const float highX = static_cast<float>(p.width), highY = static_cast<float>(p.height);
  for (int x = x0; x < x1; ++x) {
    if (Saturated(acc[x])) continue;
    const float fx = static_cast<float>(x);
    const float rq = 1.0f / (p.q.a * fx + qRow);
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
    if (p.depthTest && depth && !(p.depth.a * fx + zRow <= depth[x])) continue;
    const float rq = p.perspective ? 1.0f / (p.q.a * fx + qRow) : 1.0f;
    std::uint16_t f[4] = {p.factor[0], p.factor[1], p.factor[2], p.factor[3]};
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
    dst[x] = Under(acc[x], dst[x]);
    acc[x] = 0;
  }
}

// ---- AVX2 ------------------------------------------------------------------------------------

#ifdef SCRAPBEAT_HAVE_AVX2

// (t + (t >> 8)) >> 8 with t = x + 128 equals (t * 257) >> 16 for every x up to 255 * 255.
SCRAPBEAT_AVX2 inline __m256i Div255x16(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

SCRAPBEAT_AVX2 inline bool AllSaturated(__m256i acc) {
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(OPAQUE));
  const __m256i sat = _mm256_cmpeq_epi32(_mm256_and_si256(acc, alpha), alpha);
  return _mm256_movemask_ps(_mm256_castsi256_ps(sat)) == 0xFF;
}

// acc + src * (255 - acc.a) / 255 on words: pixels (0, 1 | 4, 5) and (2, 3 | 6, 7).
SCRAPBEAT_AVX2 inline __m256i UnderWords(__m256i acc, __m256i s01, __m256i s23) {
  const __m256i zero = _mm256_setzero_si256();
  // 255 - acc.a of each pixel, spread over its four words (0x80 selects zero).
  const __m256i inverse = _mm256_xor_si256(acc, _mm256_set1_epi32(-1));
  const __m256i spread01 =
      _mm256_setr_epi8(3, -128, 3, -128, 3, -128, 3, -128, 7, -128, 7, -128, 7, -128, 7, -128, 3, -128, 3,
                       -128, 3, -128, 3, -128, 7, -128, 7, -128, 7, -128, 7, -128);
  const __m256i spread23 = _mm256_add_epi8(spread01, _mm256_set1_epi16(8));
  const __m256i i01 = _mm256_shuffle_epi8(inverse, spread01), i23 = _mm256_shuffle_epi8(inverse, spread23);
  __m256i a01 = _mm256_unpacklo_epi8(acc, zero), a23 = _mm256_unpackhi_epi8(acc, zero);
  a01 = _mm256_add_epi16(a01, Div255x16(_mm256_mullo_epi16(s01, i01)));
  a23 = _mm256_add_epi16(a23, Div255x16(_mm256_mullo_epi16(s23, i23)));
  return _mm256_packus_epi16(a01, a23);
}

SCRAPBEAT_AVX2 inline __m256i LaneIndex() {
  return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
}

// Stores out over the first `valid` pixels at acc, leaving the rest as they were.
SCRAPBEAT_AVX2 inline void StoreMasked(std::uint32_t* acc, __m256i old, __m256i out, int valid) {
  if (valid < 8)
    out = _mm256_blendv_epi8(old, out, _mm256_cmpgt_epi32(_mm256_set1_epi32(valid), LaneIndex()));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc), out);
}

// Puts the source (as words, pixels (0, 1 | 4, 5) and (2, 3 | 6, 7)) under eight accumulated pixels.
SCRAPBEAT_AVX2 inline void Composite(std::uint32_t* acc, __m256i a, __m256i s01, __m256i s23, int valid) {
  const __m256i out = _mm256_testz_si256(a, a) ? _mm256_packus_epi16(s01, s23) : UnderWords(a, s01, s23);
  StoreMasked(acc, a, out, valid);
}

SCRAPBEAT_AVX2 void SolidAvx2(const ShadeParams& p, std::uint32_t* acc, const float*, int, int x0, int x1) {
  const __m256i src = _mm256_set1_epi32(static_cast<int>(p.solid)), zero = _mm256_setzero_si256();
  const __m256i s01 = _mm256_unpacklo_epi8(src, zero), s23 = _mm256_unpackhi_epi8(src, zero);
  for (int x = x0; x < x1; x += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc + x));
    if (AllSaturated(a)) continue;
    StoreMasked(acc + x, a, _mm256_testz_si256(a, a) ? src : UnderWords(a, s01, s23), x1 - x);
  }
}

// Colour factors for the vertical weights: one factor for all channels (a grey, which includes
// white at any alpha) or one per channel.
struct TintAvx2 {
  bool grey;
  __m256i perChannel;  // words [r r g g b b a a] per pixel
  __m256i scalar;      // the common factor in every word
};

SCRAPBEAT_AVX2 inline TintAvx2 Tint(const ShadeParams& p) {
  const auto f = [&](int c) { return static_cast<short>(p.factor[c]); };
  TintAvx2 t;
  t.grey = p.factor[0] == p.factor[3] && p.factor[1] == p.factor[3] && p.factor[2] == p.factor[3];
  t.perChannel = _mm256_setr_epi16(f(0), f(0), f(1), f(1), f(2), f(2), f(3), f(3), f(0), f(0), f(1), f(1),
                                   f(2), f(2), f(3), f(3));
  t.scalar = _mm256_set1_epi16(f(3));
  return t;
}

// Where eight bilinear samples read and how they weigh their texels. Positions are 1/64 texel.
struct Taps {
  __m256i horizontal;  // bytes [64 - wx, wx] repeated, per pixel
  __m256i vertical;    // words [64 - wy, wy] per pixel, times the grey factor when there is one
  alignas(32) std::int32_t index[8];
};

SCRAPBEAT_AVX2 inline void PrepareTaps(const ShadeParams& p, __m256i t6x, __m256i t6y, const TintAvx2& tint,
                                       Taps& taps) {
  const __m256i m63 = _mm256_set1_epi32(63);
  const __m256i wx = _mm256_and_si256(t6x, m63), wy = _mm256_and_si256(t6y, m63);
  _mm256_store_si256(
      reinterpret_cast<__m256i*>(taps.index),
      _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(t6y, 6), _mm256_set1_epi32(p.stride)),
                       _mm256_srai_epi32(t6x, 6)));
  // 0x00400040 + wx * 0x00FF00FF is the byte pattern [64 - wx, wx, 64 - wx, wx] (the borrows cancel);
  // 64 + wy * 0xFFFF the word pair [64 - wy, wy].
  taps.horizontal =
      _mm256_add_epi32(_mm256_mullo_epi32(wx, _mm256_set1_epi32(0x00FF00FF)), _mm256_set1_epi32(0x00400040));
  const __m256i by =
      _mm256_add_epi32(_mm256_mullo_epi32(wy, _mm256_set1_epi32(0xFFFF)), _mm256_set1_epi32(64));
  taps.vertical = tint.grey ? _mm256_mullo_epi16(by, tint.scalar) : by;
}

// The 2 x 2 texel blocks of pixels K and K + 4 in one register.
template <int K>
SCRAPBEAT_AVX2 inline __m256i FetchPair(const std::uint64_t* texels, const Taps& taps) {
  const __m256i q =
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + taps.index[K])));
  return _mm256_inserti128_si256(
      q, _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + taps.index[K + 4])), 1);
}

struct Blocks {
  __m256i pair[4];
};

SCRAPBEAT_AVX2 inline Blocks Fetch(const std::uint64_t* texels, const Taps& taps) {
  return {{FetchPair<0>(texels, taps), FetchPair<1>(texels, taps), FetchPair<2>(texels, taps),
           FetchPair<3>(texels, taps)}};
}

// Pixels K and K + 4 filtered: dwords [R G B A] per pixel.
template <int K>
SCRAPBEAT_AVX2 inline __m256i FilterPair(__m256i blocks, const Taps& taps, const TintAvx2& tint) {
  const __m256i order = _mm256_setr_epi8(0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15, 0, 8, 4, 12, 1,
                                         9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15);
  const __m256i rows = _mm256_maddubs_epi16(_mm256_shuffle_epi8(blocks, order),
                                            _mm256_shuffle_epi32(taps.horizontal, K * 0x55));
  __m256i weights = _mm256_shuffle_epi32(taps.vertical, K * 0x55);
  if (!tint.grey) weights = _mm256_mullo_epi16(weights, tint.perChannel);
  return _mm256_srli_epi32(_mm256_madd_epi16(rows, weights), 20);
}

// Filtered samples as words: pixels (0, 1 | 4, 5) and (2, 3 | 6, 7).
SCRAPBEAT_AVX2 inline void Filter(const Blocks& b, const Taps& taps, const TintAvx2& tint, __m256i& s01,
                                  __m256i& s23) {
  s01 = _mm256_packus_epi32(FilterPair<0>(b.pair[0], taps, tint), FilterPair<1>(b.pair[1], taps, tint));
  s23 = _mm256_packus_epi32(FilterPair<2>(b.pair[2], taps, tint), FilterPair<3>(b.pair[3], taps, tint));
}

// The textured loop. Positions yields the 1/64-texel positions of the current eight pixels and
// steps to the next eight. The next group's taps are prepared while this group's texels load,
// which hides most of the load latency. When ahead is not zero, each group also asks the cache
// for the texels that many entries further on, where a later row will read: the processor's own
// prefetching does not follow the slanted walk of a rotated sprite through its texture.
template <typename Positions>
SCRAPBEAT_AVX2 inline void TexturedLoop(const ShadeParams& p, std::uint32_t* acc, int x0, int x1,
                                        Positions& positions, std::int32_t ahead) {
  const TintAvx2 tint = Tint(p);
  Taps current, next;
  bool ready = false;
  for (int x = x0; x < x1; x += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc + x));
    if (AllSaturated(a)) {
      positions.Step();
      ready = false;
      continue;
    }
    if (!ready) {
      __m256i tx, ty;
      positions.Current(tx, ty);
      PrepareTaps(p, tx, ty, tint, current);
    }
    const Blocks blocks = Fetch(p.texels, current);
    if (ahead != 0) {
      const std::uintptr_t later =
          reinterpret_cast<std::uintptr_t>(p.texels) +
          static_cast<std::uintptr_t>(current.index[0] + ahead) * sizeof(std::uint64_t);
      _mm_prefetch(reinterpret_cast<const char*>(later), _MM_HINT_T0);
    }
    positions.Step();
    __m256i tx, ty;
    positions.Current(tx, ty);
    PrepareTaps(p, tx, ty, tint, next);
    ready = true;
    __m256i s01, s23;
    Filter(blocks, current, tint, s01, s23);
    Composite(acc + x, a, s01, s23, x1 - x);
    current = next;
  }
}

constexpr std::int64_t LANE_SAFE = std::int64_t{1} << 30;
// How many rows ahead affine spans ask the cache for texels (rows are drawn upwards).
constexpr std::int64_t PREFETCH_ROWS = 8;

// Affine positions step exactly in 32-bit lanes. Clamp is off when the whole span stays inside
// the texture, where clamping would change nothing.
template <bool Clamp>
struct AffinePositions {
  __m256i sx, sy, stepX, stepY, low, highX, highY;
  SCRAPBEAT_AVX2 void Current(__m256i& tx, __m256i& ty) const {
    if (Clamp) {
      tx = _mm256_srai_epi32(_mm256_min_epi32(_mm256_max_epi32(sx, low), highX), 10);
      ty = _mm256_srai_epi32(_mm256_min_epi32(_mm256_max_epi32(sy, low), highY), 10);
    } else {
      tx = _mm256_srai_epi32(sx, 10);
      ty = _mm256_srai_epi32(sy, 10);
    }
  }
  SCRAPBEAT_AVX2 void Step() {
    sx = _mm256_add_epi32(sx, stepX);
    sy = _mm256_add_epi32(sy, stepY);
  }
};

template <bool Clamp>
SCRAPBEAT_AVX2 void AffineLoop(const ShadeParams& p, std::uint32_t* acc, int x0, int x1, std::int64_t sx,
                               std::int64_t sy) {
  const __m256i lane = LaneIndex();
  AffinePositions<Clamp> positions{
      _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(sx)),
                       _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(p.sxA)))),
      _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(sy)),
                       _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(p.syA)))),
      _mm256_set1_epi32(static_cast<int>(p.sxA * 8)),
      _mm256_set1_epi32(static_cast<int>(p.syA * 8)),
      _mm256_set1_epi32(512),
      _mm256_set1_epi32(static_cast<int>(AffineHigh(p.width))),
      _mm256_set1_epi32(static_cast<int>(AffineHigh(p.height)))};
  // Where the same pixel samples PREFETCH_ROWS rows further up.
  const std::int64_t rowsX = (p.sxB * PREFETCH_ROWS) >> 16, rowsY = (p.syB * PREFETCH_ROWS) >> 16;
  TexturedLoop(p, acc, x0, x1, positions, static_cast<std::int32_t>(rowsY * p.stride + rowsX));
}

SCRAPBEAT_AVX2 void TexturedAffineAvx2(const ShadeParams& p, std::uint32_t* acc, const float* depth, int y,
                                       int x0, int x1) {
  // Lanes hold exact positions while the span stays well inside their range.
  const std::int64_t sx = p.sxA * x0 + p.sxB * y + p.sxC, sy = p.syA * x0 + p.syB * y + p.syC;
  const std::int64_t last = ((x1 - x0 + 7) & ~7) + 7;
  const std::int64_t sxEnd = sx + p.sxA * last, syEnd = sy + p.syA * last;
  const auto safe = [](std::int64_t v) { return v >= -LANE_SAFE && v <= LANE_SAFE; };
  if (!safe(sx) || !safe(sxEnd) || !safe(sy) || !safe(syEnd) || !safe(p.sxA * 8) || !safe(p.syA * 8)) {
    TexturedAffineScalar(p, acc, depth, y, x0, x1);
    return;
  }
  const std::int64_t highX = AffineHigh(p.width), highY = AffineHigh(p.height);
  const auto inside = [](std::int64_t v, std::int64_t high) { return v >= 512 && v <= high; };
  // Every lane the loop computes counts, including those past x1 in the last group and the group
  // after it that is prepared ahead.
  if (inside(sx, highX) && inside(sxEnd, highX) && inside(sy, highY) && inside(syEnd, highY))
    AffineLoop<false>(p, acc, x0, x1, sx, sy);
  else
    AffineLoop<true>(p, acc, x0, x1, sx, sy);
}

SCRAPBEAT_AVX2 inline __m256i PerspectiveT6x8(__m256 s, __m256 high) {
  s = _mm256_min_ps(_mm256_max_ps(s, _mm256_setzero_ps()), high);
  return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(s, _mm256_set1_ps(64.0f)), _mm256_set1_ps(0.5f)));
}

struct PerspectivePositions {
  __m256 qRow, uRow, vRow, qa, ua, va, highX, highY;
  __m256i xi;
  SCRAPBEAT_AVX2 void Current(__m256i& tx, __m256i& ty) const {
    const __m256 fx = _mm256_cvtepi32_ps(xi);
    const __m256 rq = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_add_ps(_mm256_mul_ps(qa, fx), qRow));
    const __m256 half = _mm256_set1_ps(0.5f);
    tx = PerspectiveT6x8(_mm256_add_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(ua, fx), uRow), rq), half),
                         highX);
    ty = PerspectiveT6x8(_mm256_add_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(va, fx), vRow), rq), half),
                         highY);
  }
  SCRAPBEAT_AVX2 void Step() { xi = _mm256_add_epi32(xi, _mm256_set1_epi32(8)); }
};

SCRAPBEAT_AVX2 void TexturedPerspectiveAvx2(const ShadeParams& p, std::uint32_t* acc, const float*, int y,
                                            int x0, int x1) {
  const float fy = static_cast<float>(y);
  PerspectivePositions positions{_mm256_set1_ps(p.q.b * fy + p.q.c),
                                 _mm256_set1_ps(p.uq.b * fy + p.uq.c),
                                 _mm256_set1_ps(p.vq.b * fy + p.vq.c),
                                 _mm256_set1_ps(p.q.a),
                                 _mm256_set1_ps(p.uq.a),
                                 _mm256_set1_ps(p.vq.a),
                                 _mm256_set1_ps(static_cast<float>(p.width)),
                                 _mm256_set1_ps(static_cast<float>(p.height)),
                                 _mm256_add_epi32(_mm256_set1_epi32(x0), LaneIndex())};
  TexturedLoop(p, acc, x0, x1, positions, 0);
}

SCRAPBEAT_AVX2 void ResolveAvx2(std::uint32_t* acc, std::uint32_t* dst, int x0, int x1,
                                const std::uint32_t* bg) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i solid = _mm256_set1_epi32(bg ? static_cast<int>(*bg) : 0);
  const __m256i s01 = _mm256_unpacklo_epi8(solid, zero), s23 = _mm256_unpackhi_epi8(solid, zero);
  int x = x0;
  for (; x + 8 <= x1; x += 8) {
    __m256i* a8 = reinterpret_cast<__m256i*>(acc + x);
    __m256i* d8 = reinterpret_cast<__m256i*>(dst + x);
    const __m256i a = _mm256_loadu_si256(a8);
    if (_mm256_testz_si256(a, a)) {
      if (bg) _mm256_storeu_si256(d8, solid);
      continue;
    }
    _mm256_storeu_si256(a8, zero);
    if (AllSaturated(a)) {
      _mm256_storeu_si256(d8, a);
    } else if (bg) {
      _mm256_storeu_si256(d8, UnderWords(a, s01, s23));
    } else {
      const __m256i b = _mm256_loadu_si256(d8);
      _mm256_storeu_si256(d8, UnderWords(a, _mm256_unpacklo_epi8(b, zero), _mm256_unpackhi_epi8(b, zero)));
    }
  }
  if (bg)
    ResolveSolidScalar(acc, dst, x, x1, *bg);
  else
    ResolveOverScalar(acc, dst, x, x1);
}

bool CpuHasAvx2() {
  return __builtin_cpu_supports("avx2");
}

#else

bool CpuHasAvx2() {
  return false;
}

#endif

std::atomic<bool>& SimdSwitch() {
  static std::atomic<bool> on{CpuHasAvx2()};
  return on;
}

}  // namespace

SpanKernels::SpanFn SpanKernels::Select(ShadeKind kind) {
#ifdef SCRAPBEAT_HAVE_AVX2
  if (UsingSimd()) {
    switch (kind) {
      case ShadeKind::SOLID:
        return SolidAvx2;
      case ShadeKind::TEXTURED_AFFINE:
        return TexturedAffineAvx2;
      case ShadeKind::TEXTURED_PERSPECTIVE:
        return TexturedPerspectiveAvx2;
      case ShadeKind::GENERIC:
        return GenericScalar;
    }
  }
#endif
  switch (kind) {
    case ShadeKind::SOLID:
      return SolidScalar;
    case ShadeKind::TEXTURED_AFFINE:
      return TexturedAffineScalar;
    case ShadeKind::TEXTURED_PERSPECTIVE:
      return TexturedPerspectiveScalar;
    case ShadeKind::GENERIC:
      break;
  }
  return GenericScalar;
}

std::uint16_t SpanKernels::ColorFactor(float c) {
  float v = c * 256.0f + 0.5f;
  v = v > 0.0f ? v : 0.0f;
  v = v < 256.0f ? v : 256.0f;
  return static_cast<std::uint16_t>(v);
}

std::uint32_t SpanKernels::SolidFromFactors(const std::uint16_t factor[4]) {
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) out |= ((255u * factor[c]) >> 8) << (8 * c);
  return out;
}

void SpanKernels::DepthSpan(const ShadeParams& p, float* depth, int y, int x0, int x1) {
  const float zRow = p.depth.b * static_cast<float>(y) + p.depth.c;
  for (int x = x0; x < x1; ++x) {
    const float z = p.depth.a * static_cast<float>(x) + zRow;
    depth[x] = z < depth[x] ? z : depth[x];
  }
}

void SpanKernels::ResolveSolid(std::uint32_t* acc, std::uint32_t* dst, int x0, int x1,
                               std::uint32_t background) {
#ifdef SCRAPBEAT_HAVE_AVX2
  if (UsingSimd()) return ResolveAvx2(acc, dst, x0, x1, &background);
#endif
  ResolveSolidScalar(acc, dst, x0, x1, background);
}

void SpanKernels::ResolveOver(std::uint32_t* acc, std::uint32_t* dst, int x0, int x1) {
#ifdef SCRAPBEAT_HAVE_AVX2
  if (UsingSimd()) return ResolveAvx2(acc, dst, x0, x1, nullptr);
#endif
  ResolveOverScalar(acc, dst, x0, x1);
}

bool SpanKernels::SimdAvailable() {
  return CpuHasAvx2();
}

void SpanKernels::UseSimd(bool on) {
  SimdSwitch().store(on && CpuHasAvx2());
}

bool SpanKernels::UsingSimd() {
  return SimdSwitch().load(std::memory_order_relaxed);
}

}  // namespace engine

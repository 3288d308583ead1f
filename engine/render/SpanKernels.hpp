#pragma once
// The pixel loops of the rasterizer (internal to the renderer).
//
// Polygons are composited front to back into an accumulation row: premultiplied RGBA8, starting
// transparent, each new layer going under what is already there:
//   acc = acc + src * (255 - acc.a) / 255 (rounded)
// which is source-over in reverse order, so a pixel that is already opaque needs no more work. The
// background goes under last (Resolve). Every pixel's value depends only on its coordinates and the
// polygon, never on how rows are split between threads, and the SIMD kernels (one portable source
// for x86, ARM and WebAssembly, see SpanKernelsSimd.cpp) give exactly the results of the scalar
// ones.
//
// Bilinear sampling uses 1/64-texel positions and colour factors in 0..256 (256 = 1.0):
//   top = t(x, y) * (64 - wx) + t(x + 1, y) * wx, bottom likewise for row y + 1,
//   src = (top * (64 - wy) * f + bottom * wy * f) >> 20.
// An opaque white texel with factor 256 gives exactly 255.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A linear function over the target's pixels: the value at pixel (x, y) is a * x + (b * y + c),
// with the pixel-centre offsets folded into c.
struct Plane {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
};

enum class ShadeKind : std::uint8_t { SOLID, TEXTURED_AFFINE, TEXTURED_PERSPECTIVE, GENERIC };

struct ShadeParams {
  ShadeKind kind = ShadeKind::SOLID;
  bool textured = false;
  bool perspective = false;
  bool gouraud = false;
  bool depthTest = false;
  bool depthWrite = false;
  // Colour factors (premultiplied, 0..256) when the colour is uniform, and what SOLID draws.
  std::uint16_t factor[4] = {256, 256, 256, 256};
  std::uint32_t solid = 0xFFFFFFFFu;
  // The texture's sampled texels (see Texture::SampleTexels) and its size in texels.
  const std::uint32_t* texels = nullptr;
  std::int32_t stride = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Affine mapping: padded texel position in 16.16 fixed point plus a rounding half of 1/64 texel,
  // s = a * x + b * y + c.
  std::int64_t sxA = 0, sxB = 0, sxC = 0;
  std::int64_t syA = 0, syB = 0, syC = 0;
  // Perspective mapping: texel position times q, and q = 1 / w.
  Plane uq, vq, q;
  // Gouraud colour: premultiplied colour (times q when perspective).
  Plane color[4];
  // Depth z / w (0 near, 1 far).
  Plane depth;
};

class SpanKernels {
 public:
  // Shades pixels x0..x1-1 of row y into the accumulation row; depth is the row's depth buffer
  // (only read by depth-tested polygons).
  using SpanFn = void (*)(const ShadeParams& params, std::uint32_t* acc, const float* depth, int y, int x0,
                          int x1);

  static SpanFn Select(ShadeKind kind);
  // A colour channel in 0..1 as a factor in 0..256 (rounded, clamped; NaN gives 0).
  static std::uint16_t ColorFactor(float channel);
  // What an untextured polygon of those factors draws: the factors applied to opaque white.
  static std::uint32_t SolidFromFactors(const std::uint16_t factor[4]);
  // Keeps the nearest depth of a depth-writing polygon.
  static void DepthSpan(const ShadeParams& params, float* depth, int y, int x0, int x1);

  // Puts a background under the accumulation row and writes the result: a solid premultiplied
  // colour, or (ResolveOver) what dst already holds. Pixels x0..x1-1; their accumulation pixels are
  // left transparent for the next band.
  static void ResolveSolid(std::uint32_t* acc, std::uint32_t* dst, int x0, int x1, std::uint32_t background);
  static void ResolveOver(std::uint32_t* acc, std::uint32_t* dst, int x0, int x1);

  // Whether the SIMD kernels run (when the processor has them); tests compare both.
  static bool SimdAvailable();
  static void UseSimd(bool on);
  static bool UsingSimd();
  // The instruction set the SIMD kernels use ("AVX3" (AVX-512), "AVX2", "NEON", "WASM"), or "none".
  static const char* SimdTarget();
  // Every instruction set this processor runs, best first, and a switch to one of them (false when
  // it is not there); tests compare each with the scalar kernels.
  static std::vector<std::string> SimdTargets();
  static bool UseSimdTarget(std::string_view name);

  // Extra pixels past the end of an accumulation row that the SIMD kernels may load and store back
  // unchanged: one vector of the widest target.
  static constexpr int ROW_PADDING = 16;
};

}  // namespace engine

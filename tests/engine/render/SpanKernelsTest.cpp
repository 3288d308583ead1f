// The SIMD kernels of every instruction set this processor runs, against the scalar kernels, on
// random spans: short and long, inside and across the texture's edges, white, grey and coloured
// tints, vertex colours (in and out of range) with and without texture, perspective and depth
// tests, over empty, opaque and partly covered pixels.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/SpanKernels.hpp"

namespace engine {
namespace {

// 61 is not a multiple of 4, 8 or 16, so a span over the whole row leaves a remainder after whole
// groups of pixels.
constexpr int ROW = 61;
constexpr int TEXTURE_W = 37, TEXTURE_H = 23;

std::uint32_t Next(std::mt19937& random) {
  return static_cast<std::uint32_t>(random());
}

// A valid premultiplied pixel: transparent, opaque or in between, channels at most alpha.
std::uint32_t RandomPixel(std::mt19937& random) {
  // Half of the pixels (kinds 2 and 3) draw a free alpha. The modulus a + 1 then keeps each
  // channel at or below it: alpha 100 gives channels of 0..100.
  const int kind = static_cast<int>(Next(random) % 4);
  const std::uint32_t a = kind == 0 ? 0u : kind == 1 ? 255u : Next(random) % 256;
  std::uint32_t p = a << 24;
  for (int c = 0; c < 3; ++c) p |= (a == 0 ? 0u : Next(random) % (a + 1)) << (8 * c);
  return p;
}

struct Fixture {
  std::mt19937 random{2718};
  // The padded texture: a transparent left third, so that whole groups of texels draw nothing.
  std::vector<std::uint32_t> texels;
  Fixture() {
    // One texel of border on each side makes the stride 39, so padded columns 0..12 are the
    // transparent third. The border is filled by the same rule and does not repeat the edge.
    const int stride = TEXTURE_W + 2;
    texels.resize(static_cast<std::size_t>(stride) * (TEXTURE_H + 2));
    for (int y = 0; y < TEXTURE_H + 2; ++y)
      for (int x = 0; x < stride; ++x)
        texels[static_cast<std::size_t>(y) * stride + x] = x < stride / 3 ? 0u : RandomPixel(random);
  }

  float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

  ShadeParams Params(ShadeKind kind) {
    ShadeParams p;
    p.kind = kind;
    p.textured = kind != ShadeKind::SOLID;
    p.perspective = kind == ShadeKind::TEXTURED_PERSPECTIVE;
    p.texels = texels.data();
    p.stride = TEXTURE_W + 2;
    p.width = TEXTURE_W;
    p.height = TEXTURE_H;
    const int tint = static_cast<int>(Next(random) % 3);
    const auto factor = [&] { return static_cast<std::uint16_t>(Next(random) % 257); };
    const std::uint16_t alpha = factor();
    for (int c = 0; c < 4; ++c)
      p.factor[c] = tint == 0   ? std::uint16_t{256}
                    : tint == 1 ? alpha
                    : c == 3    ? alpha
                                : std::min(alpha, factor());
    p.solid = SpanKernels::SolidFromFactors(p.factor);
    // Texel positions of about -10..50 across the row, so that some spans clamp and some do not.
    const double scale = Uniform(0.05f, 1.5f), start = Uniform(-10.0f, 30.0f);
    p.sxA = std::llround(scale * 65536.0);
    p.sxB = std::llround(Uniform(-0.5f, 0.5f) * 65536.0);
    p.sxC = std::llround(start * 65536.0) + 512;
    p.syA = std::llround(Uniform(-0.3f, 0.3f) * 65536.0);
    p.syB = std::llround(Uniform(-0.5f, 0.5f) * 65536.0);
    p.syC = std::llround(Uniform(-5.0f, 25.0f) * 65536.0) + 512;
    const float q = Uniform(0.5f, 2.0f);
    p.q = {Uniform(-0.004f, 0.004f), Uniform(-0.004f, 0.004f), q};
    p.uq = {static_cast<float>(scale) * q, Uniform(-0.3f, 0.3f), static_cast<float>(start) * q};
    p.vq = {Uniform(-0.3f, 0.3f), Uniform(-0.3f, 0.3f), Uniform(-5.0f, 25.0f) * q};
    if (kind == ShadeKind::GENERIC) {
      const std::uint32_t flags = Next(random);
      p.textured = (flags & 1) != 0;
      p.perspective = (flags & 2) != 0;
      p.gouraud = (flags & 4) != 0;
      p.depthTest = (flags & 8) != 0;
      if (!p.perspective) p.q = {0.0f, 0.0f, 1.0f};
      // Colours a little past 0..1 at the ends of the row, so that the factors clamp.
      for (Plane& c : p.color)
        c = {Uniform(-0.03f, 0.03f), Uniform(-0.05f, 0.05f),
             Uniform(-0.2f, 1.2f) * (p.perspective ? q : 1.0f)};
      p.depth = {Uniform(-0.01f, 0.01f), Uniform(-0.01f, 0.01f), Uniform(0.2f, 0.8f)};
    }
    return p;
  }

  // A depth row of exactly the row's pixels, as the rasterizer's has no padding.
  std::vector<float> Depth() {
    std::vector<float> depth(ROW);
    for (float& z : depth) z = Uniform(0.0f, 1.0f);
    return depth;
  }

  std::vector<std::uint32_t> Row() {
    std::vector<std::uint32_t> row(ROW + SpanKernels::ROW_PADDING);
    const int fill = static_cast<int>(Next(random) % 3);  // empty, opaque or mixed
    for (std::uint32_t& p : row)
      p = fill == 0 ? 0u : fill == 1 ? 0xFF000000u | (Next(random) & 0xFFFFFFu) : RandomPixel(random);
    return row;
  }
};

TEST(SpanKernels, EverySimdTargetMatchesTheScalarKernelsOnRandomSpans) {
  const std::vector<std::string> targets = SpanKernels::SimdTargets();
  if (targets.empty()) GTEST_SKIP() << "no SIMD kernels on this processor";
  Fixture f;
  for (int trial = 0; trial < 1200; ++trial) {
    const auto kind = static_cast<ShadeKind>(trial % 4);
    const ShadeParams p = f.Params(kind);
    const std::vector<std::uint32_t> start = f.Row();
    const std::vector<float> depth = f.Depth();
    const int x0 = static_cast<int>(Next(f.random) % ROW);
    const int x1 = std::min(ROW, x0 + 1 + static_cast<int>(Next(f.random) % (trial % 4 == 0 ? 4 : ROW)));
    const int y = static_cast<int>(Next(f.random) % 40) - 10;
    SpanKernels::UseSimd(false);
    std::vector<std::uint32_t> expected = start;
    SpanKernels::Select(kind)(p, expected.data(), depth.data(), y, x0, x1);
    for (const std::string& target : targets) {
      ASSERT_TRUE(SpanKernels::UseSimdTarget(target));
      std::vector<std::uint32_t> row = start;
      SpanKernels::Select(kind)(p, row.data(), depth.data(), y, x0, x1);
      ASSERT_EQ(row, expected) << target << " kind " << trial % 4 << " trial " << trial << " span " << x0
                               << ".." << x1;
    }
  }
  SpanKernels::UseSimd(true);
}

TEST(SpanKernels, EverySimdTargetResolvesAsTheScalarKernels) {
  const std::vector<std::string> targets = SpanKernels::SimdTargets();
  if (targets.empty()) GTEST_SKIP() << "no SIMD kernels on this processor";
  Fixture f;
  for (int trial = 0; trial < 200; ++trial) {
    const std::vector<std::uint32_t> acc = f.Row(), dst = f.Row();
    const int x0 = static_cast<int>(Next(f.random) % ROW);
    const int x1 = std::min(ROW, x0 + 1 + static_cast<int>(Next(f.random) % ROW));
    const std::uint32_t background = RandomPixel(f.random);
    const bool solid = trial % 2 == 0;
    // Works in place on both rows, which is why each target gets fresh copies of them.
    const auto resolve = [&](std::vector<std::uint32_t>& a, std::vector<std::uint32_t>& d) {
      if (solid)
        SpanKernels::ResolveSolid(a.data(), d.data(), x0, x1, background);
      else
        SpanKernels::ResolveOver(a.data(), d.data(), x0, x1);
    };
    SpanKernels::UseSimd(false);
    std::vector<std::uint32_t> expectedAcc = acc, expectedDst = dst;
    resolve(expectedAcc, expectedDst);
    for (const std::string& target : targets) {
      ASSERT_TRUE(SpanKernels::UseSimdTarget(target));
      std::vector<std::uint32_t> a = acc, d = dst;
      resolve(a, d);
      ASSERT_EQ(d, expectedDst) << target << " trial " << trial;
      // The accumulated row is passed writable, so whatever resolving leaves in it must match as
      // well.
      ASSERT_EQ(a, expectedAcc) << target << " trial " << trial;
    }
  }
  SpanKernels::UseSimd(true);
}

}  // namespace
}  // namespace engine

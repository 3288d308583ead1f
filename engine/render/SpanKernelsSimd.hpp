#pragma once
// The SIMD versions of the span kernels, one table per instruction set (internal to the renderer).
#include <span>

#include "engine/render/SpanKernels.hpp"

namespace engine {

struct SimdKernels {
  const char* target;
  SpanKernels::SpanFn solid;
  SpanKernels::SpanFn affine;
  SpanKernels::SpanFn perspective;
  SpanKernels::SpanFn generic;
  // background is null for ResolveOver.
  void (*resolve)(std::uint32_t* acc, std::uint32_t* dst, int x0, int x1, const std::uint32_t* background);
};

// The scalar kernels the SIMD ones hand over to: affine spans whose positions leave the range of
// 32-bit lanes, and the pixels of a resolve past the last whole vector.
void ScalarAffineSpan(const ShadeParams& params, std::uint32_t* acc, const float* depth, int y, int x0,
                      int x1);
void ScalarGenericSpan(const ShadeParams& params, std::uint32_t* acc, const float* depth, int y, int x0,
                       int x1);
void ScalarResolve(std::uint32_t* acc, std::uint32_t* dst, int x0, int x1, const std::uint32_t* background);

// The tables this processor runs, best first; none when SIMD was left out of the build.
std::span<const SimdKernels* const> SimdKernelsForCpu();

}  // namespace engine

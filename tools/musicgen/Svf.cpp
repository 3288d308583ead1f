/*
 * Turns cutoff and resonance into coefficients, then filters sample by sample; Set leaves the
 * state alone, so sweeps run on smoothly.
 */
#include "tools/musicgen/Svf.hpp"

#include <algorithm>
#include <cmath>

#include "tools/musicgen/Audio.hpp"

namespace musicgen {

void Svf::Set(double cutoff, double q) {
  // The upper clamp keeps the tangent clear of its pole at half the sample rate.
  const double g = std::tan(PI * std::clamp(cutoff, 10.0, SAMPLE_RATE * 0.45) / SAMPLE_RATE);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Svf::Output Svf::Process(double x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

}  // namespace musicgen

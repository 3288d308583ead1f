/*
 * Weights the samples with two filters, takes the mean square of overlapping blocks and averages
 * those that pass a gate. A fixed gate comes first; the mean of the blocks above it then sets the
 * gate for the final average.
 */
#include "tools/musicgen/Loudness.hpp"

#include <algorithm>
#include <cmath>

#include "tools/musicgen/Biquad.hpp"
#include "tools/musicgen/Loop.hpp"

namespace musicgen {

namespace {

constexpr double BLOCK_SECONDS = 0.4;
constexpr double STEP_SECONDS = 0.1;
constexpr double ABSOLUTE_GATE = -70.0;
constexpr double RELATIVE_GATE = -10.0;

// The 1e-20 floor keeps log10 away from 0, so silence gives about -200.7.
double ToLufs(double meanSquare) {
  return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20));
}

}  // namespace

double Loudness::Measure(const Samples& samples, bool loop) {
  if (samples.empty()) return ToLufs(0.0);
  Biquad shelf(Biquad::Type::HIGH_SHELF, 1681.97, 0.7072, 4.0);
  Biquad high(Biquad::Type::HIGHPASS, 38.13, 0.5003);
  auto weight = [&](double x) { return high.Process(shelf.Process(x)); };
  Samples weighted;
  if (loop) {
    weighted = Loop::SteadyState(samples, weight);
  } else {
    weighted.reserve(samples.size());
    for (const double x : samples) weighted.push_back(weight(x));
  }

  const std::size_t n = weighted.size();
  const std::size_t block = std::min(n, SecondsToSamples(BLOCK_SECONDS));
  const std::size_t step = std::max<std::size_t>(1, SecondsToSamples(STEP_SECONDS));
  // A loop gets a block at each step of its period: 44100 samples with steps of 4410 and blocks of
  // 17640 give 10 starts, against 7 without wrapping.
  const std::size_t starts = loop ? (n + step - 1) / step : (n - block) / step + 1;
  std::vector<double> blocks;
  for (std::size_t b = 0; b < starts; ++b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < block; ++i) {
      const double x = weighted[(b * step + i) % n];
      sum += x * x;
    }
    blocks.push_back(sum / static_cast<double>(block));
  }
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    std::size_t count = 0;
    for (const double power : blocks) {
      if (ToLufs(power) > gate) sum += power, ++count;
    }
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
  };
  const double absolute = gatedMean(ABSOLUTE_GATE);
  // If no block passes the first gate, its mean is 0 and this gate falls to about -210.7, so quiet
  // blocks still count.
  return ToLufs(gatedMean(ToLufs(absolute) + RELATIVE_GATE));
}

}  // namespace musicgen

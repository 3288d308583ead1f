#include "engine/audio/Resampler.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/PortableMath.hpp"

namespace engine {
namespace {

constexpr int ZERO_CROSSINGS = 32;  // half-width of the filter, in zero crossings of the sinc
constexpr int PHASES = 256;         // fractional positions tabulated; weights between them are interpolated
constexpr double KAISER_BETA = 9.0;
constexpr double CUTOFF = 0.92;  // of the lower Nyquist frequency, leaving room for the transition band

double BesselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  const double q = x * x / 4.0;
  for (int k = 1; k < 100 && term > sum * 1e-17; ++k) {
    term *= q / (static_cast<double>(k) * k);
    sum += term;
  }
  return sum;
}

// Filter weights for PHASES + 1 fractional positions, `taps` weights each, every row summing to one.
struct Kernel {
  int half = 0;
  int taps = 0;
  std::vector<float> rows;
};

Kernel MakeKernel(double cutoff) {
  Kernel kernel;
  // Round the half-width up to a multiple of four so the dot product splits into even lanes.
  kernel.half = (static_cast<int>(std::ceil(ZERO_CROSSINGS / cutoff)) + 3) / 4 * 4;
  kernel.taps = 2 * kernel.half;
  kernel.rows.resize(static_cast<std::size_t>((PHASES + 1) * kernel.taps));
  const double windowNorm = 1.0 / BesselI0(KAISER_BETA);
  std::vector<double> row(static_cast<std::size_t>(kernel.taps));
  for (int p = 0; p <= PHASES; ++p) {
    const double phase = static_cast<double>(p) / PHASES;
    double sum = 0.0;
    for (int t = 0; t < kernel.taps; ++t) {
      const double u = cutoff * (phase + kernel.half - 1 - t);  // distance in units of the filter's period
      double w = 0.0;
      if (std::abs(u) < ZERO_CROSSINGS) {
        const double x = std::numbers::pi * u;
        const double sinc = u == 0.0 ? 1.0 : math::Sin(x) / x;
        const double r = u / ZERO_CROSSINGS;
        w = sinc * BesselI0(KAISER_BETA * std::sqrt(1.0 - r * r)) * windowNorm;
      }
      row[static_cast<std::size_t>(t)] = w;
      sum += w;
    }
    for (int t = 0; t < kernel.taps; ++t) {
      kernel.rows[static_cast<std::size_t>(p * kernel.taps + t)] =
          static_cast<float>(row[static_cast<std::size_t>(t)] / sum);
    }
  }
  return kernel;
}

float Dot(const float* weights, const float* samples, int taps) {
  float lanes[8] = {};
  for (int t = 0; t < taps; t += 8) {
    for (int l = 0; l < 8; ++l) lanes[l] += weights[t + l] * samples[t + l];
  }
  return ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) + ((lanes[4] + lanes[5]) + (lanes[6] + lanes[7]));
}

}  // namespace

std::int64_t ResampledFrames(std::int64_t frames, int fromRate, int toRate) {
  if (frames <= 0 || fromRate <= 0 || toRate <= 0) return 0;
  if (fromRate == toRate) return frames;
  const auto scaled =
      static_cast<std::int64_t>(std::llround(static_cast<double>(frames) * toRate / fromRate));
  return std::max<std::int64_t>(1, scaled);
}

std::vector<float> ResamplePeriodic(std::span<const float> interleaved, int channels, int fromRate,
                                    int toRate) {
  if (channels <= 0) return {};
  const auto ch = static_cast<std::size_t>(channels);
  const auto inFrames = static_cast<std::int64_t>(interleaved.size() / ch);
  if (fromRate == toRate || inFrames == 0)
    return {interleaved.begin(), interleaved.begin() + inFrames * channels};
  const std::int64_t outFrames = ResampledFrames(inFrames, fromRate, toRate);

  const Kernel kernel =
      MakeKernel(CUTOFF * std::min(1.0, static_cast<double>(outFrames) / static_cast<double>(inFrames)));
  // Each channel is laid out with its wrapped neighbours on both sides so every tap reads contiguous
  // memory: padded[c][e] holds input frame (e - half) modulo the length.
  const auto padLength = static_cast<std::size_t>(inFrames + 2 * kernel.half + 1);
  std::vector<std::vector<float>> padded(ch, std::vector<float>(padLength));
  for (std::size_t e = 0; e < padLength; ++e) {
    std::int64_t frame = (static_cast<std::int64_t>(e) - kernel.half) % inFrames;
    if (frame < 0) frame += inFrames;
    for (std::size_t c = 0; c < ch; ++c) padded[c][e] = interleaved[static_cast<std::size_t>(frame) * ch + c];
  }
  std::vector<float> weights(static_cast<std::size_t>(kernel.taps));
  std::vector<float> out(static_cast<std::size_t>(outFrames) * ch);
  for (std::int64_t j = 0; j < outFrames; ++j) {
    // Output frame j sits at input position j * inFrames / outFrames, computed exactly.
    const std::int64_t numerator = j * inFrames;
    const std::int64_t base = numerator / outFrames;
    const double position =
        static_cast<double>(numerator % outFrames) * PHASES / static_cast<double>(outFrames);
    const int phase = std::min(static_cast<int>(position), PHASES - 1);
    const auto blend = static_cast<float>(position - phase);
    const float* lower = kernel.rows.data() + phase * kernel.taps;
    const float* upper = lower + kernel.taps;
    for (int t = 0; t < kernel.taps; ++t)
      weights[static_cast<std::size_t>(t)] = lower[t] + (upper[t] - lower[t]) * blend;
    // The first tap is input frame base - half + 1, which is padded index base + 1.
    for (std::size_t c = 0; c < ch; ++c) {
      out[static_cast<std::size_t>(j) * ch + c] =
          Dot(weights.data(), padded[c].data() + base + 1, kernel.taps);
    }
  }
  return out;
}

}  // namespace engine

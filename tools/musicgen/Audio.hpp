#pragma once
// Shared vocabulary of the generator: the sample rate of every file it writes, the sample buffer
// type and the unit conversions used throughout.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace musicgen {

using Samples = std::vector<double>;

inline constexpr double SAMPLE_RATE = 44100.0;
inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TWO_PI = 2.0 * PI;

inline double MidiToHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
inline double DbToGain(double db) {
  return std::pow(10.0, db / 20.0);
}
inline double GainToDb(double gain) {
  return 20.0 * std::log10(gain > 1e-12 ? gain : 1e-12);
}
inline double TimeOf(std::size_t sample) {
  return static_cast<double>(sample) / SAMPLE_RATE;
}
inline std::size_t SecondsToSamples(double seconds) {
  return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * SAMPLE_RATE));
}
// A linear fade over the last `seconds`, so a sound cut where its tail is already inaudible still
// ends at exactly zero.
inline void FadeOutEnd(Samples& samples, double seconds) {
  const std::size_t fade = std::min(samples.size(), SecondsToSamples(seconds));
  for (std::size_t i = 0; i < fade; ++i) {
    samples[samples.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
  }
}

}  // namespace musicgen

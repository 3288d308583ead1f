/*
 * Works on buffers that stand for one period of an endless loop: mixing sounds in, running an
 * effect until its output repeats, and removing the mean.
 */
#include "tools/musicgen/Loop.hpp"

#include <algorithm>
#include <cmath>

namespace musicgen {

namespace {

constexpr int MAX_PASSES = 64;
// Passes that differ by less than this (far below one 16-bit step) count as converged.
constexpr double TOLERANCE = 1e-8;

}  // namespace

void Loop::AddWrapped(Samples& loop, std::int64_t start, const Samples& sound, double gain) {
  const auto length = static_cast<std::int64_t>(loop.size());
  if (length == 0) return;
  // Brings any start into range: with length 8, -1 becomes 7.
  std::int64_t index = ((start % length) + length) % length;
  for (const double value : sound) {
    loop[static_cast<std::size_t>(index)] += value * gain;
    if (++index == length) index = 0;
  }
}

Samples Loop::SteadyState(const Samples& loop, const std::function<double(double)>& step) {
  Samples previous(loop.size(), 0.0);
  Samples current(loop.size(), 0.0);
  for (int pass = 0; pass < MAX_PASSES; ++pass) {
    double difference = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
      current[i] = step(loop[i]);
      difference = std::max(difference, std::fabs(current[i] - previous[i]));
    }
    // The first pass has only zeros to compare with, so a silent one must not count as converged.
    // `step` is not reset between passes, so its state carries over the seam.
    if (pass > 0 && difference < TOLERANCE) return current;
    std::swap(previous, current);
  }
  return previous;
}

void Loop::RemoveMean(Samples& loop) {
  if (loop.empty()) return;
  double sum = 0.0;
  for (const double value : loop) sum += value;
  const double mean = sum / static_cast<double>(loop.size());
  for (double& value : loop) value -= mean;
}

}  // namespace musicgen

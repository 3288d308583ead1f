#pragma once
// Helpers for periodic buffers. A layer is one period of an endless loop: a note that rings past
// the end continues at the start, and an effect runs in its steady state, so the loop has no seam.
#include <cstdint>
#include <functional>

#include "tools/musicgen/Audio.hpp"

namespace musicgen {

class Loop {
 public:
  // Adds `sound` * gain starting at sample `start` (any integer), wrapping around the loop.
  static void AddWrapped(Samples& loop, std::int64_t start, const Samples& sound, double gain);
  // Feeds the loop through `step` (one sample in, one out, keeping its own state) pass after pass
  // until two passes agree, and returns the last pass: the effect's output for the endless loop.
  static Samples SteadyState(const Samples& loop, const std::function<double(double)>& step);
  // Removes the mean (the loop's DC offset).
  static void RemoveMean(Samples& loop);
};

}  // namespace musicgen

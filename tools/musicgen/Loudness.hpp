#pragma once
// Perceived loudness in LUFS (the broadcast measure: a filter weighting the frequencies like the
// ear, then the mean power of 400 ms blocks, ignoring near-silent ones), used to balance layers.
#include "tools/musicgen/Audio.hpp"

namespace musicgen {

class Loudness {
 public:
  // `loop`: the samples are one period of a loop (blocks wrap around, filters run in steady state).
  static double Measure(const Samples& samples, bool loop);
};

}  // namespace musicgen

#pragma once
// Unpitched hits (drums, hand percussion, little effects), each made from sines, band-limited
// oscillators and filtered noise.
#include "tools/musicgen/Audio.hpp"
#include "tools/musicgen/Params.hpp"
#include "tools/musicgen/Random.hpp"
#include "tools/musicgen/SoundCatalog.hpp"

namespace musicgen {

class DrumSynth {
 public:
  // One hit at `velocity` (0..1); `hold` is how long the pattern holds it (only swells use it).
  // The result starts and ends silent.
  static Samples Render(Sound sound, const Params& params, double velocity, double hold, Random& random);
};

}  // namespace musicgen

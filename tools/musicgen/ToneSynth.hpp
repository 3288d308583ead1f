#pragma once
// Pitched voices: plucked strings, keys, mallets, pads, basses and leads.
#include "tools/musicgen/Audio.hpp"
#include "tools/musicgen/Params.hpp"
#include "tools/musicgen/Random.hpp"
#include "tools/musicgen/SoundCatalog.hpp"

namespace musicgen {

struct ToneNote {
  double frequency = 440.0;      // Hz
  double fromFrequency = 440.0;  // where a glide into the note starts (the frequency when none)
  double glide = 0.0;            // time constant of the glide, seconds
  double gate = 0.25;            // how long the note is held, seconds
  double velocity = 0.8;         // 0..1
};

class ToneSynth {
 public:
  // One note, from its attack to the end of its release or natural decay; starts and ends silent.
  static Samples Render(Sound sound, const Params& params, const ToneNote& note, Random& random);
};

}  // namespace musicgen

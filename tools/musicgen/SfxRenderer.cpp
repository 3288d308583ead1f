/*
 * Mixes the notes of each effect into a dry buffer and a reverb send, adds the room, filters and
 * fades the sum, then scales it once to the set's targets. Noise is seeded from the positions of
 * effect and note, so it doesn't depend on how much randomness earlier notes used.
 */
#include "tools/musicgen/SfxRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "tools/musicgen/Biquad.hpp"
#include "tools/musicgen/DrumSynth.hpp"
#include "tools/musicgen/Loudness.hpp"
#include "tools/musicgen/Random.hpp"
#include "tools/musicgen/Reverb.hpp"
#include "tools/musicgen/ToneSynth.hpp"

namespace musicgen {

namespace {

constexpr std::uint64_t SEED = 0x5FC0FFEEull;
constexpr double FADE_OUT_SECONDS = 0.03;

Samples RenderEffect(const SfxSetRecipe& set, const SfxRecipe& effect, std::size_t effectIndex) {
  const std::size_t length = SecondsToSamples(effect.length);
  Samples dry(length, 0.0), send(length, 0.0);
  for (std::size_t n = 0; n < effect.notes.size(); ++n) {
    const SfxNote& note = effect.notes[n];
    Random random = Random::Derive(SEED, effectIndex, n);
    Samples sound;
    if (note.note < 0) {
      sound = DrumSynth::Render(note.sound->sound, note.params, note.velocity, note.length, random);
    } else {
      ToneNote tone;
      tone.frequency = MidiToHz(note.note);
      tone.fromFrequency = note.from >= 0 ? MidiToHz(note.from) : tone.frequency;
      tone.glide = note.from >= 0 ? note.glide : 0.0;
      tone.gate = note.length;
      tone.velocity = note.velocity;
      sound = ToneSynth::Render(note.sound->sound, note.params, tone, random);
    }
    const std::size_t start = SecondsToSamples(note.at);
    // Sound past the effect's end is dropped here, not wrapped round as in a loop.
    for (std::size_t i = 0; i < sound.size() && start + i < length; ++i) {
      dry[start + i] += sound[i] * note.gain;
      send[start + i] += sound[i] * note.gain * note.reverb;
    }
  }
  Reverb room(set.reverb.size, set.reverb.damping, set.reverb.preDelay);
  Biquad high(Biquad::Type::HIGHPASS, 40.0, 0.7);
  const std::size_t fade = std::min(length, SecondsToSamples(FADE_OUT_SECONDS));
  for (std::size_t i = 0; i < length; ++i) {
    double value = high.Process(dry[i] + room.Process(send[i]));
    // Falls in a straight line from (fade - 1) / fade to exactly 0 on the last sample.
    if (i + fade >= length) value *= static_cast<double>(length - 1 - i) / static_cast<double>(fade);
    dry[i] = value;
  }
  // The small floor keeps the division below finite when the effect is silent.
  double peak = 1e-9;
  for (const double value : dry) peak = std::max(peak, std::fabs(value));
  // The smaller gain wins. If an effect measures -26 against a target of -20, loudness asks for +6
  // dB; with a peak of 0.5 (about -6 dBFS) and a limit of -4, only about +2 dB is applied.
  const double gain =
      std::min(DbToGain(set.loudness - Loudness::Measure(dry, false)), DbToGain(set.peak) / peak);
  for (double& value : dry) value *= gain;
  return dry;
}

}  // namespace

std::vector<Samples> SfxRenderer::Render(const SfxSetRecipe& set) {
  std::vector<Samples> effects;
  for (std::size_t i = 0; i < set.effects.size(); ++i)
    effects.push_back(RenderEffect(set, set.effects[i], i));
  return effects;
}

}  // namespace musicgen

/*
 * Renders a song as one buffer per layer, all of the same loop length. RenderVoice turns a pattern
 * into timed notes, synthesises them and adds them to the dry, reverb and delay buffers of its
 * layer; RenderLayer then applies the effects and filters and sets the layer's own level. Balance
 * comes last and needs all layers together, because it scales them by one common gain and so keeps
 * their relative levels.
 */
#include "tools/musicgen/SongRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "tools/musicgen/Biquad.hpp"
#include "tools/musicgen/DrumSynth.hpp"
#include "tools/musicgen/FeedbackDelay.hpp"
#include "tools/musicgen/Loop.hpp"
#include "tools/musicgen/Loudness.hpp"
#include "tools/musicgen/Reverb.hpp"
#include "tools/musicgen/ToneSynth.hpp"

namespace musicgen {

namespace {

// Below this, a layer's rumble is only DC drift and wasted headroom.
constexpr double RUMBLE_CUTOFF = 25.0;

// Both beats are straight; swing is applied only when a note is turned into seconds or samples.
struct ScheduledNote {
  double startBeat;
  double endBeat;
  int midi;  // -1 for a hit
  double velocity;
  double offset;  // seconds, humanised timing and strumming
  bool single;    // a lone note (may glide), not part of a chord
};

}  // namespace

// The length is rounded to whole samples once, here, and every buffer uses it, so the layers can
// be summed index by index.
SongRenderer::SongRenderer(const SongRecipe& song)
    : song_(song),
      harmony_(song.key, song.scale, song.chords),
      loopLength_(static_cast<std::size_t>(std::llround(song.Seconds() * SAMPLE_RATE))) {}

// Moves the middle of each pair of swing units later and leaves the pair's edges in place. With
// swing 1/3 and unit 0.5 a pair lasts 1 beat and `off` is 0.667, so beat 0.5 moves to 0.667 and
// beat 0.75 to 0.833.
double SongRenderer::SwungBeat(double beat) const {
  if (song_.swing <= 0.0) return beat;
  const double pair = 2.0 * song_.swingUnit;
  const double base = std::floor(beat / pair) * pair;
  const double phase = (beat - base) / pair;
  const double off = 0.5 + song_.swing / 2.0;
  const double mapped = phase < 0.5 ? phase * off / 0.5 : off + (phase - 0.5) * (1.0 - off) / 0.5;
  return base + mapped * pair;
}

// Takes a share of the rounded loop length instead of converting beats to seconds, so positions
// fit the buffer and rounding errors don't add up.
std::int64_t SongRenderer::SampleAt(double beat) const {
  return std::llround(SwungBeat(beat) / song_.Beats() * static_cast<double>(loopLength_));
}

// Works in two passes, because a gliding note needs the one before it, and for the first note that
// is the last in the list.
void SongRenderer::RenderVoice(const VoiceRecipe& voice, std::size_t layerIndex, std::size_t voiceIndex,
                               Samples& dry, Samples& reverbSend, Samples& delaySend) const {
  const Pattern& pattern = voice.pattern;
  // A 2-bar pattern of 32 steps in a 4-bar song with 4 beats per bar gives 8 pattern beats, 0.25
  // beats per step and 2 repeats.
  const double patternBeats = (voice.bars > 0.0 ? voice.bars : song_.bars) * song_.beatsPerBar;
  const double stepBeats = patternBeats / pattern.steps;
  const auto repeats = static_cast<int>(std::lround(song_.Beats() / patternBeats));
  const double chordBeats = song_.Beats() / static_cast<double>(harmony_.ChordCount());
  const double secondsPerBeat = 60.0 / song_.tempo;
  // A distinct number for each voice as long as voiceIndex stays below 64: layer 2, voice 3 gives
  // 131.
  const std::uint64_t stream = layerIndex * 64 + voiceIndex;
  Random human = Random::Derive(song_.seed, stream, 0xFEEDull);

  std::vector<ScheduledNote> notes;
  for (int r = 0; r < repeats; ++r) {
    for (const PatternEvent& event : pattern.events) {
      const double start = r * patternBeats + event.step * stepBeats;
      // The gate shortens only the last step: an event of 3 steps with gate 0.5 ends 2.5 steps
      // after its start.
      const double end = start + (event.length - 1 + voice.gate) * stepBeats;
      // Velocity and timing are drawn for every event before the code branches, so the kind of
      // event doesn't shift the draws of later ones.
      const double velocity =
          std::clamp(event.velocity * (1.0 + song_.humanizeVelocity * human.Bipolar()), 0.05, 1.0);
      const double timing = song_.humanizeTiming * human.Bipolar();
      if (!voice.sound->pitched) {
        notes.push_back({start, end, -1, velocity, timing, false});
        continue;
      }
      // Chords share the loop evenly: 4 chords over 16 beats change every 4 beats, so beat 8 gets
      // index 2. The 1e-9 keeps a start that rounding left just short of a change on the new
      // chord.
      const Chord& chord = harmony_.ChordAt(static_cast<std::size_t>(std::floor(start / chordBeats + 1e-9)));
      if (event.token == "c" || event.token == "u") {
        std::vector<int> voicing = harmony_.Voicing(chord, voice.center, voice.spread, voice.rootBelow);
        const bool up = event.token == "u";
        if (up) std::reverse(voicing.begin(), voicing.end());
        for (std::size_t j = 0; j < voicing.size(); ++j) {
          // A strum reaches the later strings a little later and a little softer.
          const double strumVelocity = velocity * (up ? 0.8 : 1.0) * (1.0 - 0.04 * static_cast<double>(j));
          notes.push_back(
              {start, end, voicing[j], strumVelocity, timing + voice.strum * static_cast<double>(j), false});
        }
      } else {
        const int midi = voice.chordTones ? harmony_.ChordNote(event.token, chord, voice.center)
                                          : harmony_.ScaleNote(event.token, voice.octave);
        notes.push_back({start, end, midi, velocity, timing, true});
      }
    }
  }

  for (std::size_t i = 0; i < notes.size(); ++i) {
    const ScheduledNote& note = notes[i];
    // A generator per note, so the amount of noise one note draws can't alter the next.
    Random random = Random::Derive(song_.seed, stream, i + 1);
    // Taking off the offset lets a string that starts late stop with the rest of its chord. The
    // floor keeps the gate positive when the offset is longer than the note.
    const double gate =
        std::max(0.02, (SwungBeat(note.endBeat) - SwungBeat(note.startBeat)) * secondsPerBeat - note.offset);
    Samples sound;
    if (note.midi < 0) {
      sound = DrumSynth::Render(voice.sound->sound, voice.params, note.velocity, gate, random);
    } else {
      ToneNote tone;
      tone.frequency = MidiToHz(note.midi);
      tone.fromFrequency = tone.frequency;
      tone.gate = gate;
      tone.velocity = note.velocity;
      if (voice.glide > 0.0 && note.single && notes.size() > 1) {
        // Legato into this note from the one before it (across the seam for the first).
        const ScheduledNote& previous = notes[(i + notes.size() - 1) % notes.size()];
        // For the first note the last one's end is moved back by a loop: an end at beat 16 of 16
        // becomes 0 and meets a start at 0.
        const double previousEnd = previous.endBeat - (i == 0 ? song_.Beats() : 0.0);
        // A gap between the two notes, such as a gate below 1 can leave, means no glide.
        if (previous.single && previousEnd >= note.startBeat - 1e-6) {
          tone.fromFrequency = MidiToHz(previous.midi);
          tone.glide = voice.glide;
        }
      }
      sound = ToneSynth::Render(voice.sound->sound, voice.params, tone, random);
    }
    // Can be negative when humanising pulls a note at the start of the loop early.
    const std::int64_t start = SampleAt(note.startBeat) + std::llround(note.offset * SAMPLE_RATE);
    Loop::AddWrapped(dry, start, sound, voice.gain);
    if (voice.reverb > 0.0) Loop::AddWrapped(reverbSend, start, sound, voice.gain * voice.reverb);
    if (voice.delay > 0.0) Loop::AddWrapped(delaySend, start, sound, voice.gain * voice.delay);
  }
}

Samples SongRenderer::RenderLayer(std::size_t index) const {
  const LayerRecipe& layer = song_.layers[index];
  Samples dry(loopLength_, 0.0), reverbSend(loopLength_, 0.0), delaySend(loopLength_, 0.0);
  bool reverb = false, delay = false;
  for (std::size_t v = 0; v < layer.voices.size(); ++v) {
    RenderVoice(layer.voices[v], index, v, dry, reverbSend, delaySend);
    reverb = reverb || layer.voices[v].reverb > 0.0;
    delay = delay || layer.voices[v].delay > 0.0;
  }
  // The delay has to run before the reverb, because its echoes are added to the reverb send at
  // half level. That is also why a layer with a delay gets the room even if no voice sends to it
  // directly.
  if (delay) {
    FeedbackDelay echo(layer.delay.beats * 60.0 / song_.tempo, layer.delay.feedback, layer.delay.tone);
    const Samples wet = Loop::SteadyState(delaySend, [&](double x) { return echo.Process(x); });
    for (std::size_t i = 0; i < loopLength_; ++i) {
      dry[i] += wet[i];
      reverbSend[i] += wet[i] * 0.5;
    }
    reverb = true;
  }
  if (reverb) {
    Reverb room(song_.reverb.size, song_.reverb.damping, song_.reverb.preDelay);
    const Samples wet = Loop::SteadyState(reverbSend, [&](double x) { return room.Process(x); });
    for (std::size_t i = 0; i < loopLength_; ++i) dry[i] += wet[i];
  }

  Biquad high(Biquad::Type::HIGHPASS, std::max(RUMBLE_CUTOFF, layer.highpass), 0.7);
  // Built in any case but run only if the layer asks for a low-pass; otherwise 20000 just gives
  // the constructor a value.
  Biquad low(Biquad::Type::LOWPASS, layer.lowpass > 0.0 ? layer.lowpass : 20000.0, 0.7);
  const bool lowpass = layer.lowpass > 0.0;
  Samples out = Loop::SteadyState(dry, [&](double x) {
    const double y = high.Process(x);
    return lowpass ? low.Process(y) : y;
  });
  Loop::RemoveMean(out);
  // Measured after the effects and filters, so the level holds for the finished layer: -30
  // measured against a level of -22 gives +8 dB.
  const double gain = DbToGain(layer.level - Loudness::Measure(out, true));
  for (double& value : out) value *= gain;
  return out;
}

std::vector<Samples> SongRenderer::RenderLayers() const {
  std::vector<Samples> layers;
  for (std::size_t i = 0; i < song_.layers.size(); ++i) layers.push_back(RenderLayer(i));
  return layers;
}

double SongRenderer::WorstPeak(const std::vector<Samples>& layers) {
  double peak = 0.0;
  const std::size_t length = layers.empty() ? 0 : layers.front().size();
  for (std::size_t i = 0; i < length; ++i) {
    double positive = 0.0, negative = 0.0;
    for (const Samples& layer : layers) {
      positive += std::max(layer[i], 0.0);
      negative += std::max(-layer[i], 0.0);
    }
    peak = std::max({peak, positive, negative});
  }
  return peak;
}

// Needs at least one layer, and all of equal length. Scales them in place and returns the factor
// used.
double SongRenderer::Balance(std::vector<Samples>& layers, double loudness, double peakDb) {
  Samples mix(layers.front().size(), 0.0);
  for (const Samples& layer : layers) {
    for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += layer[i];
  }
  const double loud = DbToGain(loudness - Loudness::Measure(mix, true));
  // The limit is tested against WorstPeak, not the peak of the full mix, so it also holds when
  // only some layers play. The floor avoids dividing by zero on silence.
  const double peak = DbToGain(peakDb) / std::max(WorstPeak(layers), 1e-9);
  const double gain = std::min(loud, peak);
  for (Samples& layer : layers) {
    for (double& value : layer) value *= gain;
  }
  return gain;
}

}  // namespace musicgen

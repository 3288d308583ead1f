#include <gtest/gtest.h>

#include <cmath>

#include "tools/musicgen/DrumSynth.hpp"
#include "tools/musicgen/SoundCatalog.hpp"
#include "tools/musicgen/ToneSynth.hpp"

namespace musicgen {
namespace {

// Offset in cents of the strongest component within 50 cents of `frequency`: the peak of the
// windowed spectrum, searched on a fine grid.
double CentsOff(const Samples& sound, double frequency, std::size_t from, std::size_t count) {
  double best = 0.0, bestPower = -1.0;
  for (double cents = -50.0; cents <= 50.0; cents += 0.25) {
    const double w = TWO_PI * frequency * std::pow(2.0, cents / 1200.0) / SAMPLE_RATE;
    double re = 0.0, im = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
      const double window =
          0.5 - 0.5 * std::cos(TWO_PI * static_cast<double>(i) / static_cast<double>(count));
      re += sound[from + i] * window * std::cos(w * static_cast<double>(i));
      im += sound[from + i] * window * std::sin(w * static_cast<double>(i));
    }
    if (re * re + im * im > bestPower) bestPower = re * re + im * im, best = cents;
  }
  return best;
}

Samples Play(const std::string& name, double midi, double gate) {
  ToneNote note;
  note.frequency = note.fromFrequency = MidiToHz(midi);
  note.gate = gate;
  Random random(7);
  return ToneSynth::Render(SoundCatalog::Find(name)->sound, Params(), note, random);
}

TEST(ToneSynth, VoicesPlayInTune) {
  // The plucked string is the delicate one: its pitch comes from a delay line with a fractional
  // part, so both a long (low) and a short (high) line are checked.
  const std::pair<const char*, double> cases[] = {
      {"pluck", 40},     {"pluck", 67},      {"pluck", 86},     {"epiano", 60},
      {"piano", 57},     {"marimba", 72},    {"glock", 79},     {"subbass", 36},
      {"synthbass", 40}, {"squarelead", 72}, {"steeldrum", 74},
  };
  for (const auto& [name, midi] : cases) {
    // Measured once attacks and filter sweeps (which bend the phase) have settled.
    const Samples sound = Play(name, midi, 1.5);
    ASSERT_GT(sound.size(), SecondsToSamples(0.8)) << name;
    EXPECT_NEAR(CentsOff(sound, MidiToHz(midi), SecondsToSamples(0.4), SecondsToSamples(0.4)), 0.0, 2.0)
        << name << " " << midi;
  }
}

TEST(Synth, EverySoundStartsAndEndsInSilence) {
  for (const SoundInfo& info : SoundCatalog::All()) {
    Random random(3);
    Samples sound;
    if (info.pitched) {
      sound = Play(info.name, 64, 0.2);
    } else {
      sound = DrumSynth::Render(info.sound, Params(), 0.8, 0.3, random);
    }
    ASSERT_GT(sound.size(), 100u) << info.name;
    double peak = 0.0;
    for (const double value : sound) {
      ASSERT_TRUE(std::isfinite(value)) << info.name;
      peak = std::max(peak, std::fabs(value));
    }
    EXPECT_GT(peak, 0.05) << info.name;
    EXPECT_LT(peak, 2.0) << info.name;
    EXPECT_LT(std::fabs(sound.front()), 0.01 * peak) << info.name;
    EXPECT_EQ(sound.back(), 0.0) << info.name;
  }
}

TEST(Synth, SameSeedSameSound) {
  Random first(11), second(11), other(12);
  const Params params;
  EXPECT_EQ(DrumSynth::Render(Sound::SNARE, params, 0.8, 0.1, first),
            DrumSynth::Render(Sound::SNARE, params, 0.8, 0.1, second));
  EXPECT_NE(DrumSynth::Render(Sound::SNARE, params, 0.8, 0.1, first),
            DrumSynth::Render(Sound::SNARE, params, 0.8, 0.1, other));
}

}  // namespace
}  // namespace musicgen

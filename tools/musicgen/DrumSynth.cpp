/*
 * Synthesises one hit sample by sample: a switch on the sound picks a generator function, which
 * sizes its own buffer, fills it and hands it back for a shared end fade and velocity scaling.
 * Filters and phases live inside a single call, so hits share no state but the caller's Random,
 * and changing the number or order of its draws changes the sounds that follow. Tones whose pitch
 * glides add up a phase per sample, while sines of fixed pitch take it straight from the time.
 */
#include "tools/musicgen/DrumSynth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "tools/musicgen/Biquad.hpp"
#include "tools/musicgen/Oscillator.hpp"
#include "tools/musicgen/Svf.hpp"

namespace musicgen {

namespace {

using BQ = Biquad::Type;

// A linear rise over `attack` seconds, so no hit starts with a step.
double Onset(double t, double attack) {
  // With an attack of 0.001 s, the level is 0.5 at half a millisecond and stays at 1 from one
  // millisecond on.
  return t < attack ? t / attack : 1.0;
}

// A decaying burst that starts at `start`.
double Burst(double t, double start, double decay) {
  // The rise of 0.4 ms runs on top of the decay, so the peak stays slightly below 1.
  return t < start ? 0.0 : Onset(t - start, 0.0004) * std::exp(-(t - start) / decay);
}

// A sine that drops quickly in pitch, plus a few milliseconds of band-passed noise for the beater.
// The buffer holds about nine decay constants, by which time the body is down to e^-9, roughly -78
// dB; the default decay of 0.15 gives 1.37 s.
Samples Kick(const Params& p, Random& random) {
  const double pitch = p.Get("pitch", 50.0), punch = p.Get("punch", 3.0), sweep = p.Get("sweep", 0.03);
  const double decay = p.Get("decay", 0.15), click = p.Get("click", 0.2);
  // The output is divided by tanh(drive), which would be zero at a drive of 0.
  const double drive = std::max(p.Get("drive", 1.5), 0.1);
  Samples out(SecondsToSamples(0.02 + decay * 9.0));
  Svf clickFilter;
  clickFilter.Set(4000.0, 0.8);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // The body stays at full level for 12 ms before it decays, which gives the hit its weight.
    const double body = std::sin(phase) * (t < 0.012 ? 1.0 : std::exp(-(t - 0.012) / decay));
    // With the defaults the frequency starts at 50 * 3 = 150 Hz, is about 87 Hz after 30 ms and
    // settles at 50 Hz. The phase is summed because sin(2 pi f t) with a changing f would not
    // sound at f.
    phase += TWO_PI * pitch * (1.0 + (punch - 1.0) * std::exp(-t / sweep)) / SAMPLE_RATE;
    const double tick = click * clickFilter.Process(random.Bipolar()).band * std::exp(-t / 0.004);
    // Dividing by tanh(drive) maps an input of 1 back to 1, so drive changes the saturation and
    // not the full-scale level.
    out[i] = std::tanh(drive * (body + tick)) / std::tanh(drive) * Onset(t, 0.001);
  }
  return out;
}

// Two gliding sines for the drum head and filtered noise for the wires, each with its own decay.
Samples Snare(const Params& p, Random& random) {
  const double pitch = p.Get("pitch", 190.0), decay = p.Get("decay", 0.15), snappy = p.Get("snappy", 0.65);
  // The tone fades with a fixed 55 ms constant whatever `decay` says, so the floor of 0.06 keeps a
  // short noise decay from cutting it off: a decay of 0.02 still gets 0.55 s, ten constants of the
  // tone.
  Samples out(SecondsToSamples(0.01 + std::max(decay, 0.06) * 9.0));
  Biquad high(BQ::HIGHPASS, 1500.0, 0.7), low(BQ::LOWPASS, 9000.0, 0.7);
  double phase1 = 0.0, phase2 = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // The pitch starts 30 % high, 247 Hz for the default 190, and falls back within a few tens of
    // milliseconds.
    const double f = pitch * (1.0 + 0.3 * std::exp(-t / 0.008));
    const double tone = (0.7 * std::sin(phase1) + 0.35 * std::sin(phase2)) * std::exp(-t / 0.055);
    phase1 += TWO_PI * f / SAMPLE_RATE;
    phase2 += TWO_PI * f * 1.62 / SAMPLE_RATE;
    const double noise = low.Process(high.Process(random.Bipolar())) * std::exp(-t / decay);
    // `snappy` crossfades from tone to noise: 0.65 weights them 0.49 and 1.04 ahead of the tanh,
    // which rounds off the peaks.
    out[i] = std::tanh(1.2 * ((1.0 - snappy) * tone * 1.4 + snappy * noise * 1.6)) * Onset(t, 0.0008);
  }
  return out;
}

// Filtered noise only. The 6 ms rise is much slower than the other drums' onset and takes its
// place, so the hit sounds swept and not struck.
Samples Brush(const Params& p, Random& random) {
  const double decay = p.Get("decay", 0.14), tone = p.Get("tone", 3500.0);
  constexpr double ATTACK = 0.006;
  Samples out(SecondsToSamples(ATTACK + decay * 8.0));
  Biquad band(BQ::BANDPASS, tone, 0.7), high(BQ::HIGHPASS, 1200.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double envelope = t < ATTACK ? t / ATTACK : std::exp(-(t - ATTACK) / decay);
    out[i] = band.Process(high.Process(random.Bipolar())) * envelope * 1.5;
  }
  return out;
}

// A single noise stream, shaped by four overlapping bursts and filtered around `tone`.
Samples Clap(const Params& p, Random& random) {
  const double decay = p.Get("decay", 0.16), tone = p.Get("tone", 1150.0);
  Samples out(SecondsToSamples(0.04 + decay * 8.0));
  Biquad band(BQ::BANDPASS, tone, 1.4), high(BQ::HIGHPASS, 500.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // Three hands a few milliseconds apart, then the room.
    double envelope = 0.85 * Burst(t, 0.031, decay);
    // The claps start at 0, 10.5 and 21 ms with levels 1, 0.85 and 0.7. Their 4 ms decay lets each
    // fall to about 7 % before the next, so they are heard apart.
    for (int k = 0; k < 3; ++k) envelope += (1.0 - 0.15 * k) * Burst(t, 0.0105 * k, 0.004);
    out[i] = band.Process(high.Process(random.Bipolar())) * envelope * 2.0;
  }
  return out;
}

// Closed and open hats share this code and differ only in the decay used when the recipe gives
// none.
Samples Hat(const Params& p, Random& random, double defaultDecay) {
  const double decay = p.Get("decay", defaultDecay), tone = p.Get("tone", 1.0);
  // Six detuned square waves give the metallic ring of a cymbal.
  constexpr std::array<double, 6> METAL = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  // Random start phases keep the six waves from beginning in line and make one hit differ from the
  // next.
  std::vector<Oscillator> metal;
  for (std::size_t k = 0; k < METAL.size(); ++k)
    metal.emplace_back(Oscillator::Wave::PULSE, random.Uniform());
  Samples out(SecondsToSamples(0.005 + decay * 8.0));
  // Two filters in series double the slope. The waves' fundamentals lie between about 350 and 1360
  // Hz at a tone of 1, far below the corner, so mostly their upper harmonics remain. `tone` scales
  // the waves and the corner alike.
  Biquad high1(BQ::HIGHPASS, 7000.0 * tone, 0.7), high2(BQ::HIGHPASS, 7000.0 * tone, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    double ring = 0.0;
    for (std::size_t k = 0; k < metal.size(); ++k) ring += metal[k].Next(METAL[k] * 1.7 * tone);
    // Metal and noise get equal weight, with the sum of six waves brought back to the range of
    // one.
    const double source = 0.5 * ring / 6.0 + 0.5 * random.Bipolar();
    out[i] = high2.Process(high1.Process(source)) * std::exp(-t / decay) * Onset(t, 0.0005) * 2.0;
  }
  return out;
}

// Band-passed noise with a soft start in place of a hard onset.
Samples Shaker(const Params& p, Random& random) {
  const double decay = p.Get("decay", 0.06), tone = p.Get("tone", 6500.0), attack = p.Get("attack", 0.012);
  Samples out(SecondsToSamples(attack + decay * 8.0));
  Biquad band(BQ::BANDPASS, tone, 1.1), high(BQ::HIGHPASS, 3000.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // Squaring makes the rise start gently: halfway through the attack the level is only 0.25.
    const double envelope = t < attack ? (t / attack) * (t / attack) : std::exp(-(t - attack) / decay);
    out[i] = band.Process(high.Process(random.Bipolar())) * envelope * 2.0;
  }
  return out;
}

// High-passed noise and four high sines share one envelope of three quick rattles over a longer
// ring.
Samples Tambourine(const Params& p, Random& random) {
  const double decay = p.Get("decay", 0.17);
  constexpr std::array<double, 4> JINGLES = {5200.0, 6650.0, 7900.0, 9300.0};
  std::array<double, 4> frequency{}, phase{};
  for (std::size_t k = 0; k < JINGLES.size(); ++k) {
    // Each jingle is detuned by up to 2 % per hit, about 104 Hz either way for the lowest, so
    // repeated hits do not sound identical.
    frequency[k] = JINGLES[k] * (1.0 + 0.02 * random.Bipolar());
    phase[k] = TWO_PI * random.Uniform();
  }
  Samples out(SecondsToSamples(0.02 + decay * 8.0));
  Biquad high1(BQ::HIGHPASS, 6500.0, 0.7), high2(BQ::HIGHPASS, 6500.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    double envelope = 0.6 * Burst(t, 0.0, decay);
    // The rattles come 8 ms apart at levels 1, 0.75 and 0.5, each fading with a 5 ms constant.
    for (int k = 0; k < 3; ++k) envelope += (1.0 - 0.25 * k) * Burst(t, 0.008 * k, 0.005);
    double jingle = 0.0;
    for (std::size_t k = 0; k < JINGLES.size(); ++k)
      jingle += 0.25 * std::sin(phase[k] + TWO_PI * frequency[k] * t);
    out[i] = (0.8 * high2.Process(high1.Process(random.Bipolar())) + jingle) * envelope;
  }
  return out;
}

// Three gliding sines for the skin and a 10 ms noise burst, centred five times above the pitch,
// for the hand.
Samples Conga(const Params& p, Random& random) {
  const double pitch = p.Get("pitch", 220.0), decay = p.Get("decay", 0.1), slap = p.Get("slap", 0.3);
  Samples out(SecondsToSamples(0.01 + decay * 9.0));
  Biquad band(BQ::BANDPASS, pitch * 5.0, 0.9);
  double phase1 = 0.0, phase2 = 0.0, phase3 = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double f = pitch * (1.0 + 0.3 * std::exp(-t / 0.006));
    // The first three modes of a round membrane.
    const double membrane = std::sin(phase1) + 0.22 * std::sin(phase2) * std::exp(-t / (decay * 0.4)) +
                            0.1 * std::sin(phase3) * std::exp(-t / (decay * 0.25));
    // The upper modes also pass through the overall decay below, so they fade faster than their
    // own factors suggest: at a decay of 0.1 the second has an effective constant of about 29 ms
    // and the third 20 ms.
    phase1 += TWO_PI * f / SAMPLE_RATE;
    phase2 += TWO_PI * f * 1.59 / SAMPLE_RATE;
    phase3 += TWO_PI * f * 2.14 / SAMPLE_RATE;
    const double hand = band.Process(random.Bipolar()) * std::exp(-t / 0.01) * slap;
    out[i] = std::tanh(1.2 * (membrane * std::exp(-t / decay) + hand)) * Onset(t, 0.0008);
  }
  return out;
}

// Two steady sines, 1700 and 527 Hz by default, under a very short decay with an even shorter
// noise tick. The default buffer is only 0.118 s long.
Samples Rim(const Params& p, Random& random) {
  const double pitch = p.Get("pitch", 1700.0), decay = p.Get("decay", 0.012);
  Samples out(SecondsToSamples(0.01 + decay * 9.0));
  Biquad band(BQ::BANDPASS, 2600.0, 1.5);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double tone = 0.6 * std::sin(TWO_PI * pitch * t) + 0.4 * std::sin(TWO_PI * pitch * 0.31 * t);
    out[i] = (tone * std::exp(-t / decay) + 0.8 * band.Process(random.Bipolar()) * std::exp(-t / 0.005)) *
             Onset(t, 0.0003);
  }
  return out;
}

// A sine with one inharmonic overtone at 2.76 times the pitch and a noise tick of 1.5 ms. The
// overtone is multiplied by both decays, so at the default 0.05 it fades with a constant of about
// 13 ms.
Samples Woodblock(const Params& p, Random& random) {
  const double pitch = p.Get("pitch", 950.0), decay = p.Get("decay", 0.05);
  Samples out(SecondsToSamples(0.005 + decay * 9.0));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double body = std::sin(TWO_PI * pitch * t) +
                        0.35 * std::sin(TWO_PI * pitch * 2.76 * t) * std::exp(-t / (decay * 0.35));
    out[i] =
        (body * std::exp(-t / decay) + 0.15 * random.Bipolar() * std::exp(-t / 0.0015)) * Onset(t, 0.0004);
  }
  return out;
}

// Two pulse waves at a ratio of 1.48, 560 and 829 Hz by default, mixed with a band-passed copy of
// themselves. It takes no Random, so equal parameters give equal hits.
Samples Cowbell(const Params& p) {
  const double pitch = p.Get("pitch", 560.0), decay = p.Get("decay", 0.2);
  Oscillator low(Oscillator::Wave::PULSE), high(Oscillator::Wave::PULSE);
  Svf band;
  band.Set(pitch * 2.0, 0.8);
  Samples out(SecondsToSamples(0.01 + decay * 8.0));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double source = 0.5 * (low.Next(pitch) + high.Next(pitch * 1.48));
    // A fast 25 ms part makes the stroke and a slower one the ring: after 100 ms at the default
    // decay they stand at about 0.01 and 0.21.
    const double envelope = 0.65 * std::exp(-t / 0.025) + 0.35 * std::exp(-t / decay);
    out[i] = (band.Process(source).band + 0.3 * source) * envelope * Onset(t, 0.0005) * 0.8;
  }
  return out;
}

// Four inharmonic sines, the higher ones quieter and shorter. The buffer ends after seven decay
// constants, where the lowest is down to about 0.001.
Samples Triangle(const Params& p) {
  const double pitch = p.Get("pitch", 4200.0), decay = p.Get("decay", 1.0);
  constexpr std::array<double, 4> RATIO = {1.0, 2.43, 3.92, 5.3};
  constexpr std::array<double, 4> AMP = {1.0, 0.5, 0.35, 0.2};
  constexpr std::array<double, 4> DECAY = {1.0, 0.8, 0.6, 0.5};
  Samples out(SecondsToSamples(decay * 7.0));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    double sum = 0.0;
    for (std::size_t k = 0; k < RATIO.size(); ++k) {
      // A partial close to or above half the sample rate would fold back as a false lower tone. At
      // the default pitch the top one lies at 22260 Hz and sounds only if the sample rate is above
      // about 49.5 kHz.
      if (pitch * RATIO[k] > SAMPLE_RATE * 0.45) continue;
      sum += AMP[k] * std::sin(TWO_PI * pitch * RATIO[k] * t) * std::exp(-t / (decay * DECAY[k]));
    }
    out[i] = 0.5 * sum * Onset(t, 0.0003);
  }
  return out;
}

// Bells are added one after another into a zeroed buffer, then a short noise burst goes over the
// whole.
Samples Jingle(const Params& p, Random& random) {
  const double decay = p.Get("decay", 0.09);
  const int bells = std::max(1, static_cast<int>(p.Get("bells", 6.0)));
  // The factor 1.4 is the longest decay a bell can draw (0.6 + 0.8), and 0.03 s covers the latest
  // start of 0.028 s.
  Samples out(SecondsToSamples(0.03 + decay * 1.4 * 8.0));
  // Each little bell of the strap rings a moment after the shake, at its own pitch.
  for (int b = 0; b < bells; ++b) {
    const double offset = random.Uniform() * 0.028;
    const double f = 2800.0 + random.Uniform() * 4200.0;
    // Unrelated tones add in power, so dividing by the square root of the count keeps the loudness
    // about even however many bells ring. With six, an amplitude lies between 0.24 and 0.41.
    const double amp = (0.6 + 0.4 * random.Uniform()) / std::sqrt(static_cast<double>(bells));
    const double d = decay * (0.6 + 0.8 * random.Uniform());
    for (std::size_t i = SecondsToSamples(offset); i < out.size(); ++i) {
      const double t = TimeOf(i) - offset;
      const double ring = std::sin(TWO_PI * f * t) + 0.45 * std::sin(TWO_PI * f * 1.58 * t) +
                          0.2 * std::sin(TWO_PI * f * 2.31 * t);
      out[i] += amp * ring * std::exp(-t / d) * Onset(t, 0.0004) * 0.6;
    }
  }
  Biquad high(BQ::HIGHPASS, 7000.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    out[i] += 0.25 * high.Process(random.Bipolar()) * std::exp(-t / 0.025) * Onset(t, 0.0005);
  }
  return out;
}

// Noise through a fairly narrow band gives the crack; a 5 ms sine at 0.6 times the pitch, 1260 Hz
// by default, adds a little body.
Samples Snap(const Params& p, Random& random) {
  const double pitch = p.Get("pitch", 2100.0), decay = p.Get("decay", 0.014);
  Samples out(SecondsToSamples(0.01 + decay * 9.0));
  Biquad band(BQ::BANDPASS, pitch, 2.2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    out[i] = (2.0 * band.Process(random.Bipolar()) * std::exp(-t / decay) +
              0.3 * std::sin(TWO_PI * pitch * 0.6 * t) * std::exp(-t / 0.005)) *
             Onset(t, 0.0003);
  }
  return out;
}

// A sine falling from `pitch` to `to`, flattened by tanh for extra harmonics.
Samples Zap(const Params& p) {
  const double pitch = p.Get("pitch", 1800.0), to = p.Get("to", 200.0), sweep = p.Get("sweep", 0.05);
  const double decay = p.Get("decay", 0.15);
  Samples out(SecondsToSamples(decay * 8.0));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    out[i] = std::tanh(1.5 * std::sin(phase)) * std::exp(-t / decay) * Onset(t, 0.001);
    // With the defaults the frequency goes from 1800 Hz through about 789 Hz after 50 ms towards
    // 200 Hz. The phase advances after the output, so the first sample is sin(0).
    phase += TWO_PI * (to + (pitch - to) * std::exp(-t / sweep)) / SAMPLE_RATE;
  }
  return out;
}

Samples Bubble(const Params& p) {
  const double pitch = p.Get("pitch", 650.0), decay = p.Get("decay", 0.05), rise = p.Get("rise", 8.0);
  Samples out(SecondsToSamples(decay * 9.0));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    out[i] = std::sin(phase) * std::exp(-t / decay) * Onset(t, 0.002);
    // The frequency climbs in a straight line with time: 650 Hz at the start, 910 Hz after 50 ms
    // at a rise of 8.
    phase += TWO_PI * pitch * (1.0 + rise * t) / SAMPLE_RATE;
  }
  return out;
}

// Syllables start 70 ms apart and last 45 ms, which leaves 25 ms of silence between them. Two of
// them need 0.12 s with the small margin at the end.
Samples Chirp(const Params& p) {
  const double pitch = p.Get("pitch", 3300.0);
  const int syllables = std::max(1, static_cast<int>(p.Get("syllables", 2.0)));
  constexpr double SPACING = 0.07, LENGTH = 0.045;
  Samples out(SecondsToSamples(SPACING * (syllables - 1) + LENGTH + 0.005));
  for (int k = 0; k < syllables; ++k) {
    // A bird's call: a quick falling sweep with a flutter, each syllable a little higher.
    const double start = SPACING * k, top = pitch * (1.0 + 0.07 * k), amp = 1.0 - 0.15 * k;
    double phase = 0.0;
    for (std::size_t i = SecondsToSamples(start); i < out.size(); ++i) {
      const double u = (TimeOf(i) - start) / LENGTH;
      if (u >= 1.0) break;
      // The squared sine window is zero at both ends of the syllable, so no separate onset or fade
      // is needed.
      const double s = std::sin(PI * u);
      out[i] += amp * std::sin(phase) * s * s;
      // Over a syllable the frequency falls from 1.25 to 0.75 times `top`, 4125 to 2475 Hz for the
      // first one by default, wavering by 3 % 85 times a second.
      phase +=
          TWO_PI * top * (1.25 - 0.5 * u) * (1.0 + 0.03 * std::sin(TWO_PI * 85.0 * TimeOf(i))) / SAMPLE_RATE;
    }
  }
  return out;
}

// One arch `s` drives both level and pitch: by default the tone climbs from 1105 Hz to 1690 Hz in
// the middle and drops back, loudest where it is highest.
Samples Squeak(const Params& p) {
  const double pitch = p.Get("pitch", 1300.0), length = p.Get("length", 0.13);
  Samples out(SecondsToSamples(length));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double u = TimeOf(i) / length;
    const double s = std::sin(PI * u);
    out[i] =
        (std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase)) * std::pow(s, 1.5);
    phase += TWO_PI * pitch * (0.85 + 0.45 * s) / SAMPLE_RATE;
  }
  return out;
}

// The one generator whose length follows `hold`; the release is added to it, and the swell is
// stretched over the sum.
Samples Surf(const Params& p, double hold, Random& random) {
  const double length = hold + p.Get("release", 0.6), tone = p.Get("tone", 1.0);
  Samples out(SecondsToSamples(length));
  Svf low;
  Biquad high(BQ::HIGHPASS, 150.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A wave: the wash swells and brightens as it breaks, then draws back.
    const double s = std::sin(PI * TimeOf(i) / length);
    // Retuning every 16 samples saves work and still follows the slow swell. Sample 0 is included,
    // so the filter is set before its first use. At a tone of 1 the cutoff goes from 250 Hz up to
    // 2450 Hz; the cube makes it lag behind the level, which follows the square.
    if (i % 16 == 0) low.Set((250.0 + 2200.0 * s * s * s) * tone, 0.6);
    out[i] = high.Process(low.Process(random.Bipolar()).low) * s * s * 1.5;
  }
  return out;
}

}  // namespace

// Velocity is applied after the generators and their tanh stages, so a softer hit is a quieter
// copy with the same timbre.
Samples DrumSynth::Render(Sound sound, const Params& params, double velocity, double hold, Random& random) {
  Samples out;
  switch (sound) {
    case Sound::KICK:
      out = Kick(params, random);
      break;
    case Sound::SNARE:
      out = Snare(params, random);
      break;
    case Sound::BRUSH:
      out = Brush(params, random);
      break;
    case Sound::CLAP:
      out = Clap(params, random);
      break;
    case Sound::HAT:
      out = Hat(params, random, 0.045);
      break;
    case Sound::OPEN_HAT:
      out = Hat(params, random, 0.3);
      break;
    case Sound::SHAKER:
      out = Shaker(params, random);
      break;
    case Sound::TAMBOURINE:
      out = Tambourine(params, random);
      break;
    case Sound::CONGA:
      out = Conga(params, random);
      break;
    case Sound::RIM:
      out = Rim(params, random);
      break;
    case Sound::WOODBLOCK:
      out = Woodblock(params, random);
      break;
    case Sound::COWBELL:
      out = Cowbell(params);
      break;
    case Sound::TRIANGLE:
      out = Triangle(params);
      break;
    case Sound::JINGLE:
      out = Jingle(params, random);
      break;
    case Sound::SNAP:
      out = Snap(params, random);
      break;
    case Sound::ZAP:
      out = Zap(params);
      break;
    case Sound::BUBBLE:
      out = Bubble(params);
      break;
    case Sound::CHIRP:
      out = Chirp(params);
      break;
    case Sound::SQUEAK:
      out = Squeak(params);
      break;
    case Sound::SURF:
      out = Surf(params, hold, random);
      break;
    default:
      // The enum also holds sounds that this class does not make; asking for one is a programming
      // error.
      throw std::logic_error("not an unpitched sound");
  }
  // An exponential decay never quite reaches zero, so the last 3 ms are faded to avoid a click.
  FadeOutEnd(out, 0.003);
  for (double& value : out) value *= velocity;
  return out;
}

}  // namespace musicgen

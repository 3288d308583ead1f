/*
 * Renders one pitched note into a buffer of samples. Render picks a voice function by sound; that
 * function reads its settings with defaults, fixes the buffer length, then fills it sample by
 * sample. Pluck, ElectricPiano, Piano and Modal die away naturally and are cut by Damper, while
 * the other voices take both length and level from an Envelope. Oscillators, filters and phases
 * are local to each call, so notes share only the Random stream, whose order of draws shapes the
 * result. Render finally fades the end and scales by velocity.
 */
#include "tools/musicgen/ToneSynth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "tools/musicgen/Biquad.hpp"
#include "tools/musicgen/Envelope.hpp"
#include "tools/musicgen/Oscillator.hpp"
#include "tools/musicgen/Svf.hpp"

namespace musicgen {

namespace {

// Reference pitch for the decay times: a voice's decay setting holds exactly here, and notes above
// it ring shorter, notes below it longer.
constexpr double MIDDLE_C = 261.63;
// Swept filters recompute their coefficients this often (samples).
constexpr std::size_t CONTROL_RATE = 16;

// Linear fade-in from zero. An attack of zero never reaches the division, because t is not below
// it.
double Onset(double t, double attack) {
  return t < attack ? t / attack : 1.0;
}

// The note's frequency at time t, gliding in from the previous note when asked to.
double PitchAt(const ToneNote& note, double t) {
  // The exponent runs from 1 down to 0, so the glide is even in musical pitch and not in hertz.
  // From 220 to 440 Hz with a glide of 0.1, the pitch is 220 at the start and about 341 after 0.1
  // s.
  if (note.glide <= 0.0 || note.fromFrequency == note.frequency) return note.frequency;
  return note.frequency * std::pow(note.fromFrequency / note.frequency, std::exp(-t / note.glide));
}

// Pitch factor of a vibrato of `depth` semitones that fades in after `delay` seconds.
double Vibrato(double t, double depth, double rate, double delay) {
  // The swing is counted from the end of the delay, so it begins at a sine of zero and the pitch
  // does not jump. Full depth comes 0.3 s later; a depth of 0.12 semitones then peaks at a factor
  // of about 1.007.
  if (depth <= 0.0 || t <= delay) return 1.0;
  const double ramp = std::min(1.0, (t - delay) / 0.3);
  return std::pow(2.0, depth * ramp * std::sin(TWO_PI * rate * (t - delay)) / 12.0);
}

// Multiplier after the key is released: a damper closing over `release` seconds.
double Damper(double t, double gate, double release) {
  if (t < gate) return 1.0;
  if (release <= 0.0) return 0.0;
  const double u = (t - gate) / release;
  // The linear factor brings the curve to exactly zero at the end of the release, where the
  // exponential alone would still stand at 0.018 and click. Halfway through, the level is about
  // 0.07.
  return u >= 1.0 ? 0.0 : std::exp(-4.0 * u) * (1.0 - u);
}

// Length of a note with a natural decay of time constant `tau`, cut when it falls below -65 dB.
std::size_t DecayingLength(double gate, double release, double tau) {
  // Beyond gate + release the Damper gives zero, so longer buffers would only hold silence.
  return SecondsToSamples(std::min(gate + release, 7.5 * tau));
}

// The numbers passed in are the voice's defaults, in the order attack, decay, sustain, release; a
// recipe setting of the same name replaces its default.
Envelope EnvelopeOf(const Params& p, double attack, double decay, double sustain, double release) {
  return Envelope(p.Get("attack", attack), p.Get("decay", decay), p.Get("sustain", sustain),
                  p.Get("release", release));
}

// Rotating phasor for a fixed-frequency partial: cheaper than a sine per sample, exact enough.
struct Partial {
  // The point (x, y) starts at (1, 0) and turns by a fixed angle per sample, y being the sine.
  // Next must therefore be called once for every sample, even for a partial that has become
  // inaudible, or its phase falls behind.
  double cosStep, sinStep, x = 1.0, y = 0.0;
  explicit Partial(double frequency)
      : cosStep(std::cos(TWO_PI * frequency / SAMPLE_RATE)),
        sinStep(std::sin(TWO_PI * frequency / SAMPLE_RATE)) {}
  double Next() {
    const double value = y;
    // The new x is held aside because the update of y still needs the old one.
    const double nx = x * cosStep - y * sinStep;
    y = x * sinStep + y * cosStep;
    x = nx;
    return value;
  }
};

Samples Pluck(const Params& p, const ToneNote& note, Random& random) {
  // A plucked string (Karplus-Strong): the pluck circulating in a delay line one period long,
  // losing a little of its highs on each round trip.
  const double decay = p.Get("decay", 1.8), release = p.Get("release", 0.08);
  // Softer notes are duller: at velocity 0.5 the default 0.6 becomes 0.465. The value is both the
  // smoothing coefficient of the noise and its amount, and the floor keeps that smoother moving.
  const double brightness = std::clamp(p.Get("brightness", 0.6) * (0.55 + 0.45 * note.velocity), 0.02, 1.0);
  // Maps damping 0 to 1 onto 0.05 to 0.5. At 0.5 the loop filter is an even average of two
  // neighbouring samples, which removes the most treble.
  const double weight = 0.05 + 0.45 * std::clamp(p.Get("damping", 0.5), 0.0, 1.0);
  const double pick = std::clamp(p.Get("pick", 0.18), 0.05, 0.5);
  const double f = note.frequency;
  // Delay of the loop: the line, the averaging filter (`weight` samples) and a fractional allpass.
  const double loopDelay = SAMPLE_RATE / f - weight;
  // Subtracting 0.1 keeps the fraction between 0.1 and 1.1 while the line is longer than its
  // minimum of two, so the allpass coefficient stays well away from 1. A loop delay of 100.05
  // gives length 99, fraction 1.05 and a coefficient of about -0.024.
  const auto length = static_cast<std::size_t>(std::max(2.0, std::floor(loopDelay - 0.1)));
  const double fraction = loopDelay - static_cast<double>(length);
  const double allpass = (1.0 - fraction) / (1.0 + fraction);
  // The loop runs f times a second, so this factor adds up to -60 dB after `decay` seconds. At 100
  // Hz and 1.8 s that is 180 trips of about 0.962 each.
  const double loss = std::pow(10.0, -3.0 / (decay * f));

  // The string starts as drawn by the pick: a triangle peaking at the pick point (every note gets
  // the same steady harmonic balance), roughened by a little noise for a brighter attack.
  Samples line(length);
  double smooth = 0.0, mean = 0.0;
  for (std::size_t i = 0; i < length; ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(length);
    smooth += brightness * (random.Bipolar() - smooth);
    line[i] = (u < pick ? u / pick : (1.0 - u) / (1.0 - pick)) + 0.5 * brightness * smooth;
    mean += line[i];
  }
  // The averaging filter and the allpass both pass a constant offset at full strength, so it would
  // circulate with the note unless it is removed first.
  mean /= static_cast<double>(length);
  // The tiny starting value keeps the division below from being by zero. The next loop subtracts
  // the mean and finds the peak in one pass, so the scaling needs its own.
  double peak = 1e-9;
  for (double& value : line) peak = std::max(peak, std::fabs(value -= mean));
  for (double& value : line) value /= peak;

  // At 1.3 times the decay the loop loss alone has reached -78 dB, so nothing audible is cut.
  Samples out(SecondsToSamples(std::min(note.gate + release, decay * 1.3 + 0.05)));
  std::size_t index = 0;
  double previous = 0.0, apIn = 0.0, apOut = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // The slot is read, filtered, delayed by the allpass and written back before the index moves
    // on, which makes the line exactly one trip long. The output takes the unfiltered value, so
    // the first pass plays the pluck as drawn.
    const double x = line[index];
    const double filtered = (1.0 - weight) * x + weight * previous;
    previous = x;
    const double delayed = allpass * filtered + apIn - allpass * apOut;
    apIn = filtered;
    apOut = delayed;
    line[index] = loss * delayed;
    if (++index == length) index = 0;
    // With its mean removed the triangle begins well below zero, so a ramp of 1.5 ms is needed to
    // avoid a click.
    out[i] = x * Onset(t, 0.0015) * Damper(t, note.gate, release);
  }
  return out;
}

Samples ElectricPiano(const Params& p, const ToneNote& note) {
  // Two-operator FM: a warm body whose brightness fades, plus a short metallic tine.
  const double f = note.frequency, v = note.velocity;
  // The square root shortens the decay to about 0.71 per octave up: 2.2 s at middle C becomes
  // about 1.56 s an octave higher.
  const double tau = p.Get("decay", 2.2) * std::pow(MIDDLE_C / f, 0.5);
  const double brightness = p.Get("brightness", 1.0), tine = p.Get("tine", 0.35);
  const double tremolo = p.Get("tremolo", 0.0), release = p.Get("release", 0.25),
               attack = p.Get("attack", 0.002);
  // The tine's modulator runs at 14 times the note, so it is dropped where that would come near
  // half the sample rate and fold back as false tones.
  const bool withTine = f * 14.0 < SAMPLE_RATE * 0.4;
  Samples out(DecayingLength(note.gate, release, tau));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // Phase comes straight from time, which is right only for a constant frequency. A gliding
    // pitch would need a phase summed per sample, as in SubBass.
    const double phase = TWO_PI * f * t;
    // At full velocity and brightness 1 the index falls from 2.05 towards 0.15, so the tone
    // mellows but keeps a little colour.
    const double index = brightness * ((0.3 + 1.6 * v) * std::exp(-t / 0.4) + 0.15);
    double value = std::sin(phase + index * std::sin(phase)) * (0.6 + 0.4 * v);
    if (withTine) {
      value += tine * v * std::exp(-t / 0.035) *
               std::sin(phase + 1.1 * std::exp(-t / 0.02) * std::sin(14.0 * phase));
    }
    // Dividing by 1 + tremolo holds the peak at 1, so more tremolo only deepens the dips: at 0.5
    // the level swings between 0.33 and 1.
    const double wobble = (1.0 + tremolo * std::sin(TWO_PI * 4.5 * t)) / (1.0 + tremolo);
    out[i] = value * wobble * std::exp(-t / tau) * Onset(t, attack) * Damper(t, note.gate, release);
  }
  return out;
}

Samples Piano(const Params& p, const ToneNote& note, Random& random) {
  // Slightly inharmonic partials on two detuned strings, each fading at its own rate.
  const double f = note.frequency, v = note.velocity;
  const double tau = p.Get("decay", 3.0) * std::pow(MIDDLE_C / f, 0.6);
  const double bright = p.Get("brightness", 0.65) * (0.6 + 0.4 * v);
  const double hammer = p.Get("hammer", 0.25), release = p.Get("release", 0.18);
  constexpr double STRETCH = 0.0003, DETUNE = 1.0004;
  std::vector<Partial> partials;
  std::vector<double> amps, taus;
  double total = 0.0;
  for (int k = 1; k <= 14; ++k) {
    // The stretch grows with the square of the partial number: the tenth lies at about 10.15 times
    // the note instead of 10.
    const double fk = k * f * std::sqrt(1.0 + STRETCH * k * k);
    // Frequencies rise with k, so once one is too high all later ones are too.
    if (fk * DETUNE > 15000.0) break;
    // The power k - 1 leaves the fundamental untouched by brightness and weakens each further
    // partial more.
    const double amp = std::pow(static_cast<double>(k), -1.15) * std::pow(bright, k - 1);
    // Both strings of a partial are pushed together, because the render loop finds them at 2k and
    // 2k + 1 beside amps[k].
    partials.emplace_back(fk);
    partials.emplace_back(fk * DETUNE);
    amps.push_back(amp);
    // The first partial keeps the full decay and the third has half of it. No partial outlasts
    // tau, which is why tau alone sets the buffer length.
    taus.push_back(tau / (1.0 + 0.5 * (k - 1)));
    total += amp;
  }
  Samples out(DecayingLength(note.gate, release, tau));
  double noise = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    double sum = 0.0;
    for (std::size_t k = 0; k < amps.size(); ++k) {
      // Two stages: most of the level drops quickly and the remaining 0.3 rings on. The weights
      // add to 1, so a partial starts at its full amplitude.
      const double envelope = 0.7 * std::exp(-t / (0.3 * taus[k])) + 0.3 * std::exp(-t / taus[k]);
      sum += amps[k] * envelope * 0.5 * (partials[2 * k].Next() + partials[2 * k + 1].Next());
    }
    noise += 0.25 * (random.Bipolar() - noise);
    const double knock = hammer * v * noise * std::exp(-t / 0.003);
    out[i] = (sum / total + knock) * Onset(t, 0.001) * Damper(t, note.gate, release);
  }
  return out;
}

Samples Organ(const Params& p, const ToneNote& note, Random& random) {
  const double b = p.Get("brightness", 0.6), vibrato = p.Get("vibrato", 0.25);
  constexpr std::array<double, 6> RATIO = {0.5, 1.0, 2.0, 3.0, 4.0, 6.0};
  const std::array<double, 6> amp = {0.5, 1.0, 0.6 * b, 0.35 * b, 0.3 * b, 0.15 * b};
  double total = 0.0;
  // The total includes partials that the loop later skips for being too high, so a very high note
  // comes out a little quieter and not rescaled.
  for (const double a : amp) total += a;
  const Envelope envelope = EnvelopeOf(p, 0.008, 0.0, 1.0, 0.07);
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    double sum = 0.0;
    for (std::size_t k = 0; k < RATIO.size(); ++k) {
      // Phase is counted in cycles and never wrapped: a wrap at 1 would turn the half-frequency
      // tone upside down on every cycle.
      if (note.frequency * RATIO[k] < SAMPLE_RATE * 0.45) sum += amp[k] * std::sin(TWO_PI * RATIO[k] * phase);
    }
    phase += PitchAt(note, t) * (1.0 + 0.003 * vibrato * std::sin(TWO_PI * 6.2 * t)) / SAMPLE_RATE;
    // A burst of noise with a time constant of 2 ms imitates the key contact.
    const double click = 0.04 * random.Bipolar() * std::exp(-t / 0.002);
    out[i] = (sum / total + click) * envelope.Level(t, note.gate);
  }
  return out;
}

Samples Reed(const Params& p, const ToneNote& note) {
  // Free reeds beating against each other, like an accordion or harmonium.
  const double detune = p.Get("detune", 8.0), cutoff = p.Get("cutoff", 2400.0) * p.Get("brightness", 1.0);
  const Envelope envelope = EnvelopeOf(p, 0.04, 0.3, 0.85, 0.1);
  Oscillator sharp(Oscillator::Wave::SAW, 0.0), flat(Oscillator::Wave::SAW, 0.37);
  Oscillator body(Oscillator::Wave::PULSE, 0.61, 0.35);
  Svf filter;
  filter.Set(cutoff * (0.8 + 0.2 * note.velocity), 0.6);
  // Detune is in cents and is applied both ways, so 8 puts the two saws 16 cents apart; at 440 Hz
  // they beat about four times a second.
  const double up = std::pow(2.0, detune / 1200.0);
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i), f = PitchAt(note, t);
    const double source = 0.4 * sharp.Next(f * up) + 0.4 * flat.Next(f / up) + 0.25 * body.Next(f);
    out[i] = filter.Process(source).low * envelope.Level(t, note.gate);
  }
  return out;
}

// Ratio multiplies the note's frequency and decay multiplies the voice's decay time, so one table
// serves all pitches. A swell of zero means the mode sounds at once.
struct Mode {
  double ratio, amp, decay, swell;  // swell: time constant of a mode that blooms after the strike
};

// The three numbers after the modes are defaults that the recipe can replace; decay is in seconds
// at middle C.
struct ModalVoice {
  std::vector<Mode> modes;
  double decay, release, tremolo;
};

// A new struck sound needs a case here as well as in Render, or the default branch throws.
ModalVoice ModalVoiceOf(Sound sound) {
  switch (sound) {
    case Sound::MARIMBA:
      return {{{1, 1, 1, 0}, {3.98, 0.32, 0.28, 0}, {9.9, 0.1, 0.12, 0}}, 0.55, 0.3, 0.0};
    case Sound::VIBES:
      return {{{1, 1, 1, 0}, {3.98, 0.25, 0.5, 0}, {9.95, 0.08, 0.25, 0}}, 2.2, 0.4, 0.2};
    case Sound::GLOCK:
      return {{{1, 1, 1, 0}, {2.76, 0.45, 0.6, 0}, {5.40, 0.22, 0.4, 0}, {8.93, 0.1, 0.3, 0}}, 1.3, 1.0, 0.0};
    case Sound::CELESTA:
      return {{{1, 1, 1, 0}, {2.0, 0.25, 0.45, 0}, {3.0, 0.08, 0.3, 0}, {4.1, 0.05, 0.2, 0}}, 1.0, 0.6, 0.0};
    case Sound::MUSIC_BOX:
      return {{{1, 1, 1, 0}, {3.01, 0.22, 0.35, 0}, {5.9, 0.1, 0.2, 0}}, 1.1, 1.0, 0.0};
    case Sound::KALIMBA:
      return {{{1, 1, 1, 0}, {5.65, 0.2, 0.2, 0}, {10.9, 0.05, 0.1, 0}}, 0.7, 0.5, 0.0};
    case Sound::STEEL_DRUM:
      return {{{1, 1, 1, 0},
               {2.0, 0.55, 0.7, 0.02},
               {3.0, 0.3, 0.5, 0.01},
               {4.0, 0.2, 0.4, 0},
               {5.0, 0.08, 0.3, 0}},
              0.5,
              0.3,
              0.0};
    case Sound::BELL:
      return {
          {{1, 1, 1, 0}, {2.0, 0.4, 0.7, 0}, {3.0, 0.25, 0.5, 0}, {4.16, 0.15, 0.4, 0}, {5.43, 0.1, 0.3, 0}},
          1.6,
          1.5,
          0.0};
    default:
      throw std::logic_error("not a struck voice");
  }
}

Samples Modal(Sound sound, const Params& p, const ToneNote& note, Random& random) {
  // Struck bars, tines and bells: a few partials at the instrument's own ratios, the higher ones
  // quieter and shorter.
  const ModalVoice voice = ModalVoiceOf(sound);
  const double f = note.frequency, v = note.velocity;
  // The gentle power shortens the decay to about 0.78 per octave up, so the marimba's 0.55 s
  // becomes about 0.43 s.
  const double tau = p.Get("decay", voice.decay) * std::pow(MIDDLE_C / f, 0.35);
  const double release = p.Get("release", voice.release), tremolo = p.Get("tremolo", voice.tremolo);
  const double brightness = p.Get("brightness", 1.0) * (0.5 + 0.5 * v);
  const double attack = p.Get("attack", 0.001);
  std::vector<Partial> partials;
  std::vector<Mode> modes;
  double longest = 0.0, total = 0.0;
  for (std::size_t k = 0; k < voice.modes.size(); ++k) {
    Mode mode = voice.modes[k];
    // Modes close to half the sample rate are left out before the totals are taken, so the
    // remaining ones are still scaled to their own sum.
    if (f * mode.ratio > SAMPLE_RATE * 0.45) continue;
    // The strength of the strike shapes the tone: at velocity 0.5 the factor is 0.75, so the first
    // mode is unchanged and the third drops to 0.56.
    mode.amp *= std::pow(brightness, static_cast<double>(k));
    mode.decay *= tau;
    longest = std::max(longest, mode.decay);
    total += mode.amp;
    partials.emplace_back(f * mode.ratio);
    modes.push_back(mode);
  }
  Samples out(DecayingLength(note.gate, release, longest));
  double noise = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    double sum = 0.0;
    for (std::size_t k = 0; k < modes.size(); ++k) {
      // A swelling mode starts silent and has reached 63% of its bloom after one time constant, 20
      // ms for the steel drum's octave.
      const double bloom = modes[k].swell > 0.0 ? 1.0 - std::exp(-t / modes[k].swell) : 1.0;
      sum += modes[k].amp * bloom * std::exp(-t / modes[k].decay) * partials[k].Next();
    }
    noise += 0.3 * (random.Bipolar() - noise);
    const double mallet = 0.04 * v * noise * std::exp(-t / 0.002);
    const double wobble = (1.0 + tremolo * std::sin(TWO_PI * 5.5 * t)) / (1.0 + tremolo);
    out[i] = (sum / total * wobble + mallet) * Onset(t, attack) * Damper(t, note.gate, release);
  }
  return out;
}

Samples Supersaw(Sound sound, const Params& p, const ToneNote& note, Random& random) {
  // Detuned saws through a slowly breathing low-pass: the warm pad and the string section.
  const bool strings = sound == Sound::STRINGS;
  const double detune = p.Get("detune", strings ? 9.0 : 12.0);
  const int count = std::max(1, static_cast<int>(p.Get("voices", 5.0)));
  const double cutoff = p.Get("cutoff", strings ? 3200.0 : 1600.0) * p.Get("brightness", 1.0);
  const double q = p.Get("resonance", strings ? 0.7 : 0.8), sweep = p.Get("sweep", strings ? 0.1 : 0.3);
  const double vibrato = p.Get("vibrato", strings ? 0.12 : 0.0);
  const Envelope envelope = strings ? EnvelopeOf(p, 0.35, 0.0, 1.0, 0.8) : EnvelopeOf(p, 0.6, 0.0, 1.0, 1.4);
  std::vector<Oscillator> saws;
  std::vector<double> ratios;
  for (int k = 0; k < count; ++k) {
    // Spreads the saws evenly from -1 to 1: five voices at a detune of 12 lie at -12, -6, 0, 6 and
    // 12 cents. A single voice stays in tune and avoids dividing by zero.
    const double spread = count == 1 ? 0.0 : 2.0 * k / (count - 1) - 1.0;
    // Random starting phases keep the saws from lining up in one sharp peak at the start. The
    // number of draws follows the voice count, so changing it also shifts whatever is drawn next.
    saws.emplace_back(Oscillator::Wave::SAW, random.Uniform());
    ratios.push_back(std::pow(2.0, detune * spread / 1200.0));
  }
  const double lfoPhase = TWO_PI * random.Uniform();
  Svf filter;
  Biquad high(Biquad::Type::HIGHPASS, 150.0, 0.7);
  // Saws with unrelated phases add in power, so the square root keeps the loudness about equal for
  // any voice count.
  const double norm = 1.0 / std::sqrt(static_cast<double>(count));
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // Runs at sample 0 too, which the filter needs before its first input. With the pad's defaults
    // the cutoff drifts between 1120 and 2080 Hz over almost seven seconds.
    if (i % CONTROL_RATE == 0) filter.Set(cutoff * (1.0 + sweep * std::sin(TWO_PI * 0.15 * t + lfoPhase)), q);
    const double f = PitchAt(note, t) * Vibrato(t, vibrato, 5.2, 0.2);
    double sum = 0.0;
    for (std::size_t k = 0; k < saws.size(); ++k) sum += saws[k].Next(f * ratios[k]);
    out[i] = high.Process(filter.Process(sum * norm).low) * envelope.Level(t, note.gate);
  }
  return out;
}

Samples Choir(const Params& p, const ToneNote& note, Random& random) {
  // Voices singing a vowel: saws shaped by three formant band-passes, from "oo" (0) to "ah" (1).
  const double vowel = std::clamp(p.Get("vowel", 0.0), 0.0, 1.0);
  const double vibrato = p.Get("vibrato", 0.15), detune = p.Get("detune", 6.0);
  const Envelope envelope = EnvelopeOf(p, 0.4, 0.0, 1.0, 0.9);
  // The vowel slides all three formants in a straight line, the first from 320 to 700 Hz. They do
  // not follow the note, which is what makes the result heard as a vowel.
  const std::array<double, 3> formant = {320.0 + 380.0 * vowel, 800.0 + 350.0 * vowel,
                                         2300.0 + 300.0 * vowel};
  constexpr std::array<double, 3> WIDTH = {80.0, 100.0, 120.0};
  constexpr std::array<double, 3> LEVEL = {1.0, 0.6, 0.25};
  std::array<Biquad, 3> bands;
  for (std::size_t k = 0; k < bands.size(); ++k) {
    // Centre divided by width gives the resonance, so the first band of "oo" has 320 / 80 = 4.
    bands[k].Set(Biquad::Type::BANDPASS, formant[k], formant[k] / WIDTH[k]);
  }
  std::array<Oscillator, 3> voices = {Oscillator(Oscillator::Wave::SAW, random.Uniform()),
                                      Oscillator(Oscillator::Wave::SAW, random.Uniform()),
                                      Oscillator(Oscillator::Wave::SAW, random.Uniform())};
  const std::array<double, 3> ratio = {1.0, std::pow(2.0, detune / 1200.0), std::pow(2.0, -detune / 1200.0)};
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double f = PitchAt(note, t) * Vibrato(t, vibrato, 5.0, 0.15);
    // A trace of noise goes through the same formants as the saws and so sounds like breath in the
    // voice.
    double source = 0.02 * random.Bipolar();
    for (std::size_t k = 0; k < voices.size(); ++k) source += voices[k].Next(f * ratio[k]) / 3.0;
    double sum = 0.0;
    for (std::size_t k = 0; k < bands.size(); ++k) sum += LEVEL[k] * bands[k].Process(source);
    out[i] = 2.0 * sum * envelope.Level(t, note.gate);
  }
  return out;
}

Samples SubBass(const Params& p, const ToneNote& note) {
  // A round sine with a few harmonics, so it still speaks on a phone speaker.
  const double drive = std::max(p.Get("drive", 1.3), 0.1), harmonics = p.Get("harmonics", 0.3);
  const Envelope envelope = EnvelopeOf(p, 0.005, 0.6, 0.7, 0.08);
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double y =
        std::sin(phase) + harmonics * (0.6 * std::sin(2.0 * phase) + 0.3 * std::sin(3.0 * phase));
    phase += TWO_PI * PitchAt(note, t) / SAMPLE_RATE;
    // Dividing by tanh(drive) maps an input of 1 back to 1, so drive thickens the tone without
    // lowering its top: at 1.3 an input of 0.5 comes out at about 0.66.
    out[i] = std::tanh(drive * y) / std::tanh(drive) * envelope.Level(t, note.gate);
  }
  return out;
}

Samples SynthBass(const Params& p, const ToneNote& note) {
  const double cutoff = p.Get("cutoff", 250.0), sweep = p.Get("envelope", 2200.0);
  const double filterDecay = p.Get("filterdecay", 0.12), q = p.Get("resonance", 1.2);
  const double sub = p.Get("sub", 0.5), brightness = p.Get("brightness", 1.0);
  const Envelope envelope = EnvelopeOf(p, 0.003, 0.35, 0.6, 0.06);
  Oscillator saw(Oscillator::Wave::SAW);
  Svf filter;
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i), f = PitchAt(note, t);
    // Updates every 8 samples, twice as often as CONTROL_RATE, because this sweep is fast. At full
    // velocity the defaults start at 2450 Hz and are down to about 1060 Hz after 0.12 s.
    if (i % 8 == 0) filter.Set((cutoff + sweep * note.velocity * std::exp(-t / filterDecay)) * brightness, q);
    // The sub sine is added after the filter, so the low end holds when the cutoff closes.
    const double y = filter.Process(saw.Next(f)).low + sub * std::sin(phase);
    phase += TWO_PI * f / SAMPLE_RATE;
    // The envelope comes after the saturation, so the amount of distortion does not fade along
    // with the note.
    out[i] = std::tanh(1.2 * y) * envelope.Level(t, note.gate);
  }
  return out;
}

Samples FmBass(const Params& p, const ToneNote& note) {
  const double index = p.Get("index", 2.5) * p.Get("brightness", 1.0);
  const Envelope envelope = EnvelopeOf(p, 0.002, 0.4, 0.5, 0.05);
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // The added 0.4 keeps some growl once the attack has gone: at full velocity the depth falls
    // from 2.9 towards 0.4.
    const double depth = index * note.velocity * std::exp(-t / 0.12) + 0.4;
    // The two sines reach at most 1 and 0.5, so dividing by 1.5 keeps the sum within 1.
    out[i] = (std::sin(phase + depth * std::sin(phase)) + 0.5 * std::sin(phase)) / 1.5 *
             envelope.Level(t, note.gate);
    phase += TWO_PI * PitchAt(note, t) / SAMPLE_RATE;
  }
  return out;
}

Samples SquareLead(const Params& p, const ToneNote& note) {
  const double cutoff = p.Get("cutoff", 3500.0) * p.Get("brightness", 1.0), vibrato = p.Get("vibrato", 0.18);
  const Envelope envelope = EnvelopeOf(p, 0.01, 0.4, 0.75, 0.12);
  // A pulse of width 0 or 1 would be a constant with no tone, hence the clamp.
  Oscillator pulse(Oscillator::Wave::PULSE, 0.0, std::clamp(p.Get("width", 0.5), 0.05, 0.95));
  Svf filter;
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // Velocity sets how far the filter opens at the attack: a full-strength note starts at 6300 Hz
    // and settles to 3500 with the defaults.
    if (i % CONTROL_RATE == 0) filter.Set(cutoff * (1.0 + 0.8 * note.velocity * std::exp(-t / 0.15)), 0.7);
    const double f = PitchAt(note, t) * Vibrato(t, vibrato, 5.5, 0.18);
    out[i] = filter.Process(pulse.Next(f)).low * envelope.Level(t, note.gate);
  }
  return out;
}

Samples SawLead(const Params& p, const ToneNote& note) {
  // Brassy: the filter opens with the breath and settles back.
  const double detune = std::pow(2.0, p.Get("detune", 6.0) / 1200.0);
  const double cutoff = p.Get("cutoff", 1800.0) * p.Get("brightness", 1.0), vibrato = p.Get("vibrato", 0.12);
  const Envelope envelope = EnvelopeOf(p, 0.02, 0.5, 0.8, 0.12);
  Oscillator up(Oscillator::Wave::SAW, 0.0), down(Oscillator::Wave::SAW, 0.5);
  Svf filter;
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    if (i % CONTROL_RATE == 0) {
      // The product of a fast rise and a slow fall starts at zero, so the note opens dark. At full
      // velocity the default cutoff goes from 1260 Hz to a peak near 3340 after about 68 ms, then
      // sinks back.
      const double breath = 1.5 * note.velocity * (1.0 - std::exp(-t / 0.025)) * std::exp(-t / 0.35);
      filter.Set(cutoff * (0.7 + breath), 0.9);
    }
    const double f = PitchAt(note, t) * Vibrato(t, vibrato, 5.3, 0.25);
    out[i] = filter.Process(0.5 * (up.Next(f * detune) + down.Next(f / detune))).low *
             envelope.Level(t, note.gate);
  }
  return out;
}

Samples Flute(const Params& p, const ToneNote& note, Random& random) {
  const double breath = p.Get("breath", 0.12), vibrato = p.Get("vibrato", 0.15);
  const Envelope envelope = EnvelopeOf(p, 0.06, 0.3, 0.85, 0.12);
  Svf air;
  Biquad chiffFilter(Biquad::Type::HIGHPASS, 2000.0, 0.7);
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double f = PitchAt(note, t) * Vibrato(t, vibrato, 5.0, 0.25);
    // The noise band follows the played pitch, glide and vibrato included, so the breath sounds
    // tuned to the note.
    if (i % CONTROL_RATE == 0) air.Set(f, 3.0);
    const double tone = std::sin(phase) + 0.15 * std::sin(2.0 * phase) + 0.05 * std::sin(3.0 * phase);
    phase += TWO_PI * f / SAMPLE_RATE;
    const double noise = random.Bipolar();
    // One noise value feeds both filters: a steady band around the pitch and a high-passed chiff
    // that is gone soon after the attack.
    const double wind =
        2.0 * breath * air.Process(noise).band + 0.1 * chiffFilter.Process(noise) * std::exp(-t / 0.02);
    out[i] = (tone + wind) * envelope.Level(t, note.gate);
  }
  return out;
}

Samples Whistle(const Params& p, const ToneNote& note) {
  const double vibrato = p.Get("vibrato", 0.22);
  const Envelope envelope = EnvelopeOf(p, 0.025, 0.3, 0.9, 0.07);
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // Each note is scooped up into from a little below.
    const double scoop = std::pow(2.0, -0.6 * std::exp(-t / 0.03) / 12.0);
    out[i] = (std::sin(phase) + 0.03 * std::sin(2.0 * phase)) * envelope.Level(t, note.gate);
    // Scoop, vibrato and glide all multiply the frequency before it is added to the phase, so the
    // pitch bends without a jump in the wave.
    phase += TWO_PI * PitchAt(note, t) * scoop * Vibrato(t, vibrato, 6.0, 0.1) / SAMPLE_RATE;
  }
  return out;
}

Samples Blip(const Params& p, const ToneNote& note) {
  // With a default sustain of zero the note dies away by itself even while it is held.
  const Envelope envelope = EnvelopeOf(p, 0.001, 0.09, 0.0, 0.03);
  Oscillator pulse(Oscillator::Wave::PULSE, 0.0, std::clamp(p.Get("width", 0.5), 0.05, 0.95));
  Svf filter;
  filter.Set(5000.0 * p.Get("brightness", 1.0), 0.7);
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    out[i] = filter.Process(pulse.Next(PitchAt(note, t))).low * envelope.Level(t, note.gate);
  }
  return out;
}

Samples Clav(const Params& p, const ToneNote& note) {
  const double brightness = p.Get("brightness", 1.0);
  const Envelope envelope = EnvelopeOf(p, 0.001, 0.18, 0.3, 0.03);
  Oscillator pulse(Oscillator::Wave::PULSE, 0.0, std::clamp(p.Get("width", 0.25), 0.05, 0.95));
  Svf filter;
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i), f = PitchAt(note, t);
    // The cutoff is a multiple of the note, so the tone keeps its character across the keyboard:
    // at full velocity it falls from 12 times the pitch towards 2 times.
    if (i % 8 == 0) filter.Set(f * (2.0 + 10.0 * note.velocity * brightness * std::exp(-t / 0.07)), 2.5);
    const Svf::Output y = filter.Process(pulse.Next(f));
    // The band output gives the nasal bite and the low output keeps the body of the note.
    out[i] = (0.6 * y.band + 0.5 * y.low) * envelope.Level(t, note.gate);
  }
  return out;
}

Samples Pop(const Params& p, const ToneNote& note) {
  const Envelope envelope = EnvelopeOf(p, 0.001, 0.05, 0.0, 0.02);
  Samples out(SecondsToSamples(envelope.Length(note.gate)));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    out[i] = (std::sin(phase) + 0.15 * std::sin(2.0 * phase)) * envelope.Level(t, note.gate);
    // The phase advances after the sample is written, so the first sample is a sine of zero and
    // the note begins without a step.
    phase += TWO_PI * PitchAt(note, t) / SAMPLE_RATE;
  }
  return out;
}

}  // namespace

// Unpitched sounds reach the default branch and throw, so callers must sort them out beforehand by
// the catalog's pitched flag.
Samples ToneSynth::Render(Sound sound, const Params& params, const ToneNote& note, Random& random) {
  Samples out;
  switch (sound) {
    case Sound::PLUCK:
      out = Pluck(params, note, random);
      break;
    case Sound::EPIANO:
      out = ElectricPiano(params, note);
      break;
    case Sound::PIANO:
      out = Piano(params, note, random);
      break;
    case Sound::ORGAN:
      out = Organ(params, note, random);
      break;
    case Sound::REED:
      out = Reed(params, note);
      break;
    case Sound::MARIMBA:
    case Sound::VIBES:
    case Sound::GLOCK:
    case Sound::CELESTA:
    case Sound::MUSIC_BOX:
    case Sound::KALIMBA:
    case Sound::STEEL_DRUM:
    case Sound::BELL:
      out = Modal(sound, params, note, random);
      break;
    case Sound::PAD:
    case Sound::STRINGS:
      out = Supersaw(sound, params, note, random);
      break;
    case Sound::CHOIR:
      out = Choir(params, note, random);
      break;
    case Sound::SUB_BASS:
      out = SubBass(params, note);
      break;
    case Sound::SYNTH_BASS:
      out = SynthBass(params, note);
      break;
    case Sound::FM_BASS:
      out = FmBass(params, note);
      break;
    case Sound::SQUARE_LEAD:
      out = SquareLead(params, note);
      break;
    case Sound::SAW_LEAD:
      out = SawLead(params, note);
      break;
    case Sound::FLUTE:
      out = Flute(params, note, random);
      break;
    case Sound::WHISTLE:
      out = Whistle(params, note);
      break;
    case Sound::BLIP:
      out = Blip(params, note);
      break;
    case Sound::CLAV:
      out = Clav(params, note);
      break;
    case Sound::POP:
      out = Pop(params, note);
      break;
    default:
      throw std::logic_error("not a pitched sound");
  }
  // Buffers cut at a decay limit can end slightly above zero, so the end is faded over 3 ms.
  FadeOutEnd(out, 0.003);
  // Level by velocity is applied here for all voices; inside a voice, velocity is mostly for tone,
  // and scaling the whole note there too would count it twice.
  for (double& value : out) value *= note.velocity;
  return out;
}

}  // namespace musicgen

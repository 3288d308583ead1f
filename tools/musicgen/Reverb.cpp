/*
 * Passes each sample through the pre-delay and two one-pole filters, then through the combs side
 * by side and the allpasses one after another, and returns the wet signal alone. Each call moves
 * every line on by one sample, so input must arrive in time order and separate signals need
 * separate instances.
 */
#include "tools/musicgen/Reverb.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/musicgen/Audio.hpp"

namespace musicgen {

namespace {

// Mutually prime delay lengths (samples at 44.1 kHz) so the echoes never line up into a pitch.
constexpr std::array<std::size_t, 8> COMB_LENGTHS = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> ALLPASS_LENGTHS = {556, 441, 341, 225};
constexpr double INPUT_GAIN = 0.09;
// One-pole coefficients of the input band: about 250 Hz to 7 kHz.
const double HIGHPASS_COEFFICIENT = std::exp(-TWO_PI * 250.0 / SAMPLE_RATE);
const double LOWPASS_COEFFICIENT = std::exp(-TWO_PI * 7000.0 / SAMPLE_RATE);

}  // namespace

// Size 0.5 gives a feedback of 0.70 + 0.14 = 0.84. Even size 1 gives 0.98, below 1, so the combs
// always die away.
Reverb::Reverb(double size, double damping, double preDelaySeconds)
    : feedback_(0.70 + 0.28 * std::clamp(size, 0.0, 1.0)),
      damping_(0.05 + 0.6 * std::clamp(damping, 0.0, 1.0)) {
  // At least one slot, because Process reads the buffer and takes a remainder by its size. A
  // pre-delay of 0 therefore still delays by one sample.
  preDelay_.buffer.assign(std::max<std::size_t>(1, SecondsToSamples(preDelaySeconds)), 0.0);
  for (const std::size_t length : COMB_LENGTHS) combs_.push_back(Line{std::vector<double>(length, 0.0)});
  for (const std::size_t length : ALLPASS_LENGTHS)
    allpasses_.push_back(Line{std::vector<double>(length, 0.0)});
}

double Reverb::Process(double x) {
  // The slot holds the sample written one buffer length ago, so it has to be read before it is
  // overwritten.
  double delayed = preDelay_.buffer[preDelay_.index];
  preDelay_.buffer[preDelay_.index] = x;
  preDelay_.index = (preDelay_.index + 1) % preDelay_.buffer.size();

  lowState_ = delayed + LOWPASS_COEFFICIENT * (lowState_ - delayed);
  highState_ = lowState_ + HIGHPASS_COEFFICIENT * (highState_ - lowState_);
  const double input = (lowState_ - highState_) * INPUT_GAIN;

  double sum = 0.0;
  for (Line& comb : combs_) {
    const double out = comb.buffer[comb.index];
    // Smooths what is fed back, so highs lose more than lows on each trip round the comb.
    comb.store = out * (1.0 - damping_) + comb.store * damping_;
    comb.buffer[comb.index] = input + comb.store * feedback_;
    comb.index = (comb.index + 1) % comb.buffer.size();
    sum += out;
  }
  for (Line& allpass : allpasses_) {
    const double stored = allpass.buffer[allpass.index];
    allpass.buffer[allpass.index] = sum + stored * 0.5;
    allpass.index = (allpass.index + 1) % allpass.buffer.size();
    sum = stored - sum;
  }
  return sum;
}

}  // namespace musicgen

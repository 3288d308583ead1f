#include "tools/musicgen/Oscillator.hpp"

#include <cmath>

#include "tools/musicgen/Audio.hpp"

namespace musicgen {

namespace {

// Residual of a unit step at phase 0, spread over the samples next to the edge.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

double Oscillator::Next(double frequency) {
  const double dt = std::fabs(frequency) / SAMPLE_RATE;
  double value = 0.0;
  if (wave_ == Wave::SAW) {
    value = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
  } else {
    value = phase_ < width_ ? 1.0 : -1.0;
    value += PolyBlep(phase_, dt);
    value -= PolyBlep(std::fmod(phase_ + 1.0 - width_, 1.0), dt);
    value -= 2.0 * width_ - 1.0;  // Remove the offset of an asymmetric pulse.
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= std::floor(phase_);
  return value;
}

}  // namespace musicgen

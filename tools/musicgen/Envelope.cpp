#include "tools/musicgen/Envelope.hpp"

#include <cmath>

namespace musicgen {

double Envelope::Held(double t) const {
  if (t < attack_) return t / attack_;
  if (decay_ <= 0.0) return 1.0;
  return sustain_ + (1.0 - sustain_) * std::exp(-(t - attack_) / decay_);
}

double Envelope::Level(double t, double gate) const {
  if (t < 0.0) return 0.0;
  if (t < gate) return Held(t);
  if (release_ <= 0.0) return 0.0;
  const double u = (t - gate) / release_;
  if (u >= 1.0) return 0.0;
  // An exponential fall that a linear ramp brings to zero at the end of the release.
  return Held(gate) * std::exp(-4.0 * u) * (1.0 - u);
}

}  // namespace musicgen

/*
 * Computes second-order filter coefficients from a frequency, a q and, for the shelf, a gain, then
 * runs samples through them one at a time. Set leaves the two state values alone, so a filter can
 * be retuned in mid-signal without restarting.
 */
#include "tools/musicgen/Biquad.hpp"

#include <algorithm>
#include <cmath>

#include "tools/musicgen/Audio.hpp"

namespace musicgen {

void Biquad::Set(Type type, double frequency, double q, double gainDb) {
  const double f = std::clamp(frequency, 5.0, SAMPLE_RATE * 0.45);
  const double w = TWO_PI * f / SAMPLE_RATE;
  const double cw = std::cos(w);
  const double alpha = std::sin(w) / (2.0 * q);
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
  switch (type) {
    case Type::LOWPASS:
      b0 = (1.0 - cw) / 2.0, b1 = 1.0 - cw, b2 = b0;
      a0 = 1.0 + alpha, a1 = -2.0 * cw, a2 = 1.0 - alpha;
      break;
    case Type::HIGHPASS:
      b0 = (1.0 + cw) / 2.0, b1 = -(1.0 + cw), b2 = b0;
      a0 = 1.0 + alpha, a1 = -2.0 * cw, a2 = 1.0 - alpha;
      break;
    case Type::BANDPASS:  // Peak gain 1 at the centre.
      b0 = alpha, b1 = 0.0, b2 = -alpha;
      a0 = 1.0 + alpha, a1 = -2.0 * cw, a2 = 1.0 - alpha;
      break;
    case Type::HIGH_SHELF: {
      // The square of a is the gain far above the corner: 6 dB gives a = 1.41 and a gain of about
      // 2.
      const double a = std::pow(10.0, gainDb / 40.0);
      const double s = 2.0 * std::sqrt(a) * alpha;
      b0 = a * ((a + 1.0) + (a - 1.0) * cw + s);
      b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cw);
      b2 = a * ((a + 1.0) + (a - 1.0) * cw - s);
      a0 = (a + 1.0) - (a - 1.0) * cw + s;
      a1 = 2.0 * ((a - 1.0) - (a + 1.0) * cw);
      a2 = (a + 1.0) - (a - 1.0) * cw - s;
      break;
    }
  }
  // Dividing by a0 here spares Process a sixth coefficient.
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

double Biquad::Process(double x) {
  // Transposed direct form II.
  const double y = b0_ * x + z1_;
  // z1_ needs the previous sample's z2_, so it has to be updated first.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return y;
}

}  // namespace musicgen

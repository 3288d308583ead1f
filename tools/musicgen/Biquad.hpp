#pragma once
// Second-order filter with the usual audio cookbook shapes, for fixed tone shaping (equalisers,
// formants, the loudness weighting).
namespace musicgen {

class Biquad {
 public:
  enum class Type { LOWPASS, HIGHPASS, BANDPASS, HIGH_SHELF };

  Biquad() = default;
  Biquad(Type type, double frequency, double q, double gainDb = 0.0) { Set(type, frequency, q, gainDb); }
  void Set(Type type, double frequency, double q, double gainDb = 0.0);
  double Process(double x);

 private:
  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double z1_ = 0.0, z2_ = 0.0;
};

}  // namespace musicgen

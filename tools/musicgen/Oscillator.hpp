#pragma once
// Band-limited oscillator (polynomial step correction on the saw and pulse edges), so bright
// synth voices do not alias into inharmonic whistles.
namespace musicgen {

class Oscillator {
 public:
  enum class Wave { SAW, PULSE };

  explicit Oscillator(Wave wave, double phase = 0.0, double pulseWidth = 0.5)
      : wave_(wave), phase_(phase), width_(pulseWidth) {}
  // The next sample at this frequency (Hz); the frequency may change from sample to sample.
  double Next(double frequency);

 private:
  Wave wave_;
  double phase_;
  double width_;
};

}  // namespace musicgen

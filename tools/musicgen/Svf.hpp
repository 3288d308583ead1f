#pragma once
// State-variable filter (trapezoidal integration): stays stable and smooth while its cutoff moves,
// so it is the filter of every swept voice (bass filter envelopes, pad sweeps, wah).
namespace musicgen {

class Svf {
 public:
  struct Output {
    double low, band, high;
  };

  void Set(double cutoff, double q);
  Output Process(double x);

 private:
  double k_ = 2.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

}  // namespace musicgen

#pragma once
// A small room: a bank of damped feedback combs into a chain of allpass diffusers, after a short
// pre-delay. The input is band-limited first so the bass and the hats stay out of the tail.
#include <cstddef>
#include <vector>

namespace musicgen {

class Reverb {
 public:
  // `size` 0..1 sets the length of the tail, `damping` 0..1 how fast its highs fade.
  Reverb(double size, double damping, double preDelaySeconds);
  // The wet output for one input sample.
  double Process(double x);

 private:
  struct Line {
    std::vector<double> buffer;
    std::size_t index = 0;
    double store = 0.0;
  };

  double feedback_;
  double damping_;
  Line preDelay_;
  std::vector<Line> combs_;
  std::vector<Line> allpasses_;
  double lowState_ = 0.0;
  double highState_ = 0.0;
};

}  // namespace musicgen

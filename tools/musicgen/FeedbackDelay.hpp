#pragma once
// Echo with feedback; each repeat passes a low-pass so the echoes soften like tape.
#include <cstddef>
#include <vector>

namespace musicgen {

class FeedbackDelay {
 public:
  FeedbackDelay(double seconds, double feedback, double toneHz);
  // The echoes (without the dry signal) for one input sample.
  double Process(double x);

 private:
  std::vector<double> buffer_;
  std::size_t index_ = 0;
  double feedback_;
  double coefficient_;
  double state_ = 0.0;
};

}  // namespace musicgen

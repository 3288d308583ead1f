/*
 * Sends samples round a ring buffer, so an input comes back one buffer length later, low-passed on
 * each return and scaled by the feedback before it goes round again.
 */
#include "tools/musicgen/FeedbackDelay.hpp"

#include <algorithm>
#include <cmath>

#include "tools/musicgen/Audio.hpp"

namespace musicgen {

FeedbackDelay::FeedbackDelay(double seconds, double feedback, double toneHz)
    : buffer_(std::max<std::size_t>(1, SecondsToSamples(seconds)), 0.0),
      feedback_(std::clamp(feedback, 0.0, 0.9)),
      coefficient_(std::exp(-TWO_PI * toneHz / SAMPLE_RATE)) {}

double FeedbackDelay::Process(double x) {
  // Read first, as the write below reuses this slot.
  const double echo = buffer_[index_];
  state_ = echo + coefficient_ * (state_ - echo);
  buffer_[index_] = x + state_ * feedback_;
  index_ = (index_ + 1) % buffer_.size();
  return state_;
}

}  // namespace musicgen

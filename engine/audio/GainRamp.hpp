#pragma once
// A gain that glides linearly to a new value over a few milliseconds, so that volume and mute
// changes of a sounding source never step the waveform (a step is heard as a click).
#include <cstdint>

namespace engine {

class GainRamp {
 public:
  explicit GainRamp(float value = 1.0f) : current_(value), target_(value) {}

  // Glides from the present value to the target over the given number of frames.
  void Set(float target, std::int32_t frames) {
    target_ = target;
    remaining_ = frames > 0 && target != current_ ? frames : 0;
    if (remaining_ == 0) current_ = target;
    step_ = remaining_ > 0 ? (target_ - current_) / static_cast<float>(remaining_) : 0.0f;
  }
  // Jumps to the target at once (used when nothing is sounding, so there is no step to hear).
  void Snap(float target) { Set(target, 0); }

  float Next() {
    if (remaining_ == 0) return current_;
    current_ = --remaining_ == 0 ? target_ : current_ + step_;
    return current_;
  }
  bool Steady() const { return remaining_ == 0; }
  float Current() const { return current_; }
  float Target() const { return target_; }

 private:
  float current_;
  float target_;
  float step_ = 0.0f;
  std::int32_t remaining_ = 0;
};

}  // namespace engine

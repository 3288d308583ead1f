/*
 * Turns elapsed seconds into mixer frames and renders them at once on the calling thread, into the
 * recording or a reused scratch buffer.
 */
#include "engine/audio/NullAudioSink.hpp"

#include <cmath>

#include "engine/audio/Mixer.hpp"

namespace engine {

void NullAudioSink::Advance(double seconds) {
  if (paused_ || !std::isfinite(seconds) || seconds <= 0.0) return;
  seconds_ += seconds;
  // At 48000 Hz, three steps of 1/90 s give targets 533, 1067 and 1600.
  const std::int64_t target = std::llround(seconds_ * mixer_.OutputSampleRate());
  const std::int64_t frames = target - mixedFrames_;
  if (frames <= 0) return;
  mixedFrames_ = target;
  const auto count = static_cast<std::size_t>(frames) * 2;
  if (recording_) {
    const std::size_t start = recorded_.size();
    recorded_.resize(start + count);
    mixer_.Render(std::span<float>(recorded_).subspan(start));
  } else {
    scratch_.resize(count);
    mixer_.Render(scratch_);
  }
}

}  // namespace engine

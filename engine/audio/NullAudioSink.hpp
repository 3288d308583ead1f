#pragma once
// The sink without a device: each Advance(seconds) mixes exactly the frames that bring the total to
// round(total seconds * rate), so frame times never drift from the sample count. It can record what
// it mixes, which is how tests listen to the mixer.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSink.hpp"

namespace engine {

class NullAudioSink final : public AudioSink {
 public:
  explicit NullAudioSink(Mixer& mixer) : mixer_(mixer) {}

  void Advance(double seconds) override;
  void Paused(bool paused) override { paused_ = paused; }
  bool Paused() const override { return paused_; }
  bool IsDevice() const override { return false; }

  // Frames mixed since creation.
  std::int64_t MixedFrames() const { return mixedFrames_; }
  // While recording, mixed frames are appended (interleaved stereo) to Recorded().
  void Record(bool on) { recording_ = on; }
  const std::vector<float>& Recorded() const { return recorded_; }
  void ClearRecorded() { recorded_.clear(); }

 private:
  Mixer& mixer_;
  double seconds_ = 0.0;
  std::int64_t mixedFrames_ = 0;
  bool paused_ = false;
  bool recording_ = false;
  std::vector<float> recorded_;
  std::vector<float> scratch_;
};

}  // namespace engine

#pragma once
// The audio device of the window build: an SDL audio device whose callback pulls stereo float
// frames from the mixer on SDL's audio thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSink.hpp"

namespace engine {

class SdlAudioSink final : public AudioSink {
 public:
  // Opens the default output device at the mixer's rate (SDL converts if the device differs).
  // Returns null and fills `error` when there is no usable device.
  static std::unique_ptr<SdlAudioSink> Open(Mixer& mixer, std::string& error);
  ~SdlAudioSink() override;
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

  void Advance(double) override {}
  void Paused(bool paused) override;
  bool Paused() const override { return paused_; }
  bool IsDevice() const override { return true; }

  static constexpr int REQUESTED_BUFFER_FRAMES = 512;

 private:
  explicit SdlAudioSink(std::uint32_t device) : device_(device) {}

  std::uint32_t device_;
  bool paused_ = false;
};

}  // namespace engine

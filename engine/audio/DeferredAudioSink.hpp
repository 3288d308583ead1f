#pragma once
// The audio device opened on a helper thread, so that the first frames do not wait for it (with no
// sound card, finding that out alone takes about a tenth of a second). Until the device answers,
// nothing is mixed and the frame's commands wait in the mixer; they all apply on its first pull.
// When no device can be opened, the null sink takes over and mixes as frame time advances.
#include <atomic>
#include <memory>

#include "engine/audio/AudioSink.hpp"

struct SDL_Thread;

namespace engine {

class DeferredAudioSink final : public AudioSink {
 public:
  explicit DeferredAudioSink(Mixer& mixer);
  ~DeferredAudioSink() override;  // waits for the helper thread
  DeferredAudioSink(const DeferredAudioSink&) = delete;
  DeferredAudioSink& operator=(const DeferredAudioSink&) = delete;

  // Takes over the sink the helper thread opened once it is done, then passes the frame on.
  void Advance(double seconds) override;
  // Remembered while the device is being opened and applied to it when it comes.
  void Paused(bool paused) override;
  bool Paused() const override { return paused_; }
  // True while the device is being opened and once it is open; false after falling back.
  bool IsDevice() const override { return !sink_ || sink_->IsDevice(); }
  // Whether the helper thread's sink has been taken over.
  bool Settled() const { return sink_ != nullptr; }

 private:
  Mixer& mixer_;
  std::unique_ptr<AudioSink> opened_;  // written by the helper thread before `done_`
  std::atomic<bool> done_{false};
  SDL_Thread* opener_ = nullptr;  // an SDL thread, so that SDL frees what it keeps per thread
  std::unique_ptr<AudioSink> sink_;
  bool paused_ = false;
};

}  // namespace engine

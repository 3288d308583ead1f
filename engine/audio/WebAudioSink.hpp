#pragma once
// The audio device of the browser build: a Web Audio context whose script processor pulls stereo
// float frames from the mixer on the page's main thread. Browsers keep a new context suspended
// until the player first touches, clicks or presses a key; the page resumes it then.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSink.hpp"

namespace engine {

class WebAudioSink final : public AudioSink {
 public:
  // Returns null and fills `error` when the browser has no Web Audio.
  static std::unique_ptr<WebAudioSink> Open(Mixer& mixer, std::string& error);
  ~WebAudioSink() override;
  WebAudioSink(const WebAudioSink&) = delete;
  WebAudioSink& operator=(const WebAudioSink&) = delete;

  void Advance(double) override {}
  void Paused(bool paused) override;
  bool Paused() const override { return paused_; }
  bool IsDevice() const override { return true; }

  // Mixes the next `frames` frames for the page's audio processor; returns them interleaved.
  const float* Pull(int frames);

  static constexpr int BUFFER_FRAMES = 2048;

 private:
  explicit WebAudioSink(Mixer& mixer) : mixer_(mixer), buffer_(BUFFER_FRAMES * 2) {}

  Mixer& mixer_;
  std::vector<float> buffer_;
  bool paused_ = false;
};

}  // namespace engine

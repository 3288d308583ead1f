#pragma once
// The runtime's audio: one mixer fed by every AudioSource, committed once per frame so that sources
// started in the same frame start on the same sample, and an output sink (the SDL device in a
// window, the null sink headless, advanced by frame time).
#include <memory>

#include "engine/audio/AudioSink.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

class AudioSystem : public System {
 public:
  explicit AudioSystem(AudioSinkKind kind, int sampleRate = 48000);
  ~AudioSystem() override;

  // The audio system of the current runtime, or null.
  static AudioSystem* Current();
  Mixer& GetMixer() { return *mixer_; }
  AudioSink& Sink() { return *sink_; }

  void Render() override;
  void Paused(bool paused);

  // Makes "Audio/..." paths loadable as AudioClip at this system's rate.
  static void RegisterLoader(int sampleRate);

 private:
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<AudioSink> sink_;
  AudioSystem* previous_ = nullptr;
};

}  // namespace engine

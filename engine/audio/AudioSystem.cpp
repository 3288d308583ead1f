#include "engine/audio/AudioSystem.hpp"

#ifndef __EMSCRIPTEN__
#include "engine/audio/DeferredAudioSink.hpp"
#endif
#include "engine/core/Log.hpp"

namespace engine {

namespace {
AudioSystem* current = nullptr;
}

AudioSystem::AudioSystem(AudioSinkKind kind, int sampleRate)
    : mixer_(std::make_unique<Mixer>(sampleRate)), previous_(current) {
#ifdef __EMSCRIPTEN__
  // The page's audio context opens at once; it sounds from the first touch.
  sink_ = AudioSink::Open(*mixer_, kind);
#else
  // The device opens beside the first frames instead of before them.
  if (kind == AudioSinkKind::DEVICE)
    sink_ = std::make_unique<DeferredAudioSink>(*mixer_);
  else
    sink_ = AudioSink::Open(*mixer_, kind);
#endif
  current = this;
}

AudioSystem::~AudioSystem() {
  sink_.reset();  // the sink pulls from the mixer: it goes first
  if (current == this) current = previous_;
}

AudioSystem* AudioSystem::Current() {
  return current;
}

void AudioSystem::Render() {
  mixer_->Commit();
  sink_->Advance(Runtime::Current().GetClock().unscaledDeltaTime);
}

void AudioSystem::Paused(bool paused) {
  sink_->Paused(paused);
}

void AudioSystem::RegisterLoader(int sampleRate) {
  Resources::RegisterLoader<AudioClip>(
      {".wav", ".ogg"}, [sampleRate](const std::string& bytes, const std::string& path, std::string& error) {
        std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        auto clip = AudioClip::FromMemory(data, path, sampleRate, error);
        return std::const_pointer_cast<AudioClip>(clip);
      });
}

}  // namespace engine

#include "engine/audio/AudioSink.hpp"

#include <string>

#include "engine/audio/NullAudioSink.hpp"
#include "engine/audio/SdlAudioSink.hpp"
#include "engine/core/Log.hpp"

namespace engine {

std::unique_ptr<AudioSink> AudioSink::Open(Mixer& mixer, AudioSinkKind kind) {
  if (kind == AudioSinkKind::DEVICE) {
    std::string error;
    if (auto device = SdlAudioSink::Open(mixer, error)) return device;
    Log::Warning("Audio: cannot open the audio device (" + error + "); continuing without sound output");
  }
  return std::make_unique<NullAudioSink>(mixer);
}

}  // namespace engine

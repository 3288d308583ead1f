/*
 * Picks the output at compile time (Web Audio under Emscripten, SDL elsewhere) and falls through
 * to the null sink both when no device is wanted and when opening one fails, so callers get a sink
 * on each path.
 */
#include "engine/audio/AudioSink.hpp"

#include <string>

#include "engine/audio/NullAudioSink.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/audio/WebAudioSink.hpp"
#else
#include "engine/audio/SdlAudioSink.hpp"
#endif
#include "engine/core/Log.hpp"

namespace engine {

std::unique_ptr<AudioSink> AudioSink::Open(Mixer& mixer, AudioSinkKind kind) {
  if (kind == AudioSinkKind::DEVICE) {
    std::string error;
#ifdef __EMSCRIPTEN__
    if (auto device = WebAudioSink::Open(mixer, error)) return device;
#else
    if (auto device = SdlAudioSink::Open(mixer, error)) return device;
#endif
    Log::Warning("Audio: cannot open the audio device (" + error + "); continuing without sound output");
  }
  return std::make_unique<NullAudioSink>(mixer);
}

}  // namespace engine

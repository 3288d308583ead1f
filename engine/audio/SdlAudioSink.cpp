/*
 * Runs an SDL playback device whose callback has the mixer write straight into SDL's buffer. A
 * sink object exists only once the device has opened, so its other methods need no check for a
 * missing one.
 */
#include "engine/audio/SdlAudioSink.hpp"

#include <SDL.h>

#include <span>

#include "engine/audio/Mixer.hpp"

namespace engine {
namespace {

void PullFromMixer(void* user, Uint8* stream, int length) {
  auto* mixer = static_cast<Mixer*>(user);
  // SDL gives the length in bytes: 4096 bytes are 1024 floats, or 512 stereo frames.
  mixer->Render(
      std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float)));
}

}  // namespace

std::unique_ptr<SdlAudioSink> SdlAudioSink::Open(Mixer& mixer, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = mixer.OutputSampleRate();
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = REQUESTED_BUFFER_FRAMES;
  wanted.callback = PullFromMixer;
  wanted.userdata = &mixer;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens devices paused, so the callback would not run without this.
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SdlAudioSink>(new SdlAudioSink(device));
}

SdlAudioSink::~SdlAudioSink() {
  SDL_CloseAudioDevice(device_);  // waits for a callback in progress to return
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::Paused(bool paused) {
  paused_ = paused;
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace engine

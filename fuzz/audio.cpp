// Sounds: any bytes decode as a WAV or Ogg Vorbis clip or are refused, never a fault.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/AudioClip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto clip = engine::AudioClip::FromMemory(std::span(data, size), "fuzz", 48000, error);
  if (!clip && error.empty()) std::abort();
  return 0;
}

#pragma once
// Decoded audio as the decoders hand it to the clip: interleaved float samples in [-1, 1].
#include <cstdint>
#include <vector>

namespace engine {

struct PcmBuffer {
  std::vector<float> samples;  // frames * channels values, interleaved
  int channels = 0;
  int frequency = 0;

  std::int64_t Frames() const {
    return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
  }
};

// Limits that keep a hostile or broken file from exhausting memory.
inline constexpr int MIN_AUDIO_FREQUENCY = 1000;
inline constexpr int MAX_AUDIO_FREQUENCY = 384000;
inline constexpr std::int64_t MAX_AUDIO_FRAMES = std::int64_t{1} << 25;  // about 11 minutes at 48 kHz

}  // namespace engine

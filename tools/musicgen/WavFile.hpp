#pragma once
// 16-bit PCM WAV files at 44.1 kHz, the format of every generated sound.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/musicgen/Audio.hpp"

namespace musicgen {

class WavFile {
 public:
  struct Contents {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved
  };

  // Writes mono samples in [-1, 1] (rounded to the nearest step, clamped), creating the folder.
  // Throws std::runtime_error when the file cannot be written.
  static void Write(const std::filesystem::path& path, const Samples& samples);
  // Reads a 16-bit PCM WAV file; throws std::runtime_error for anything else.
  static Contents Read(const std::filesystem::path& path);
};

}  // namespace musicgen

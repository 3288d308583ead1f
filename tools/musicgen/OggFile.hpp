#pragma once
// Ogg Vorbis files at 44.1 kHz, the format every generated sound ships in: about a tenth of the
// PCM size, which is what the browser's download needs. The encoder is deterministic (one stream
// serial, the same library), so regenerating gives the same bytes.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/musicgen/Audio.hpp"

namespace musicgen {

class OggFile {
 public:
  struct Contents {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // decoded, interleaved
  };

  // Encodes mono samples in [-1, 1] (clamped), creating the folder. Throws std::runtime_error when
  // the file cannot be written.
  static void Write(const std::filesystem::path& path, const Samples& samples);
  // Decodes an Ogg Vorbis file to 16-bit samples; throws std::runtime_error for anything else.
  static Contents Read(const std::filesystem::path& path);

  // Variable bit rate quality (-0.1 to 1): 0.4 is transparent for these synthesised loops.
  static constexpr float QUALITY = 0.4f;
};

}  // namespace musicgen

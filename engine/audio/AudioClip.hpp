#pragma once
// A sound decoded once into PCM at the mixer's output rate, shared read-only by every source that
// plays it (also from the audio thread). A sound with no finer steps than 16 bits (every 16-bit file
// at the output rate) is kept in 16 bits, half the memory of floats and exactly the same samples; so
// is an Ogg Vorbis sound, rounded to 16 bits (its coding noise lies far above that step).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Resources.hpp"

namespace engine {

// Also an asset of the resources store ("Audio/SFX/Accept" finds Audio/SFX/Accept.wav or .ogg).
class AudioClip : public Asset {
 public:
  // Decodes a WAV (integer PCM 8/16/24/32-bit or 32-bit float) or Ogg Vorbis file, recognised by its
  // first bytes, and converts it to `sampleRate`. Returns null and fills `error` when the data is
  // malformed, truncated or unsupported.
  static std::shared_ptr<const AudioClip> FromMemory(std::span<const std::uint8_t> bytes, std::string name,
                                                     int sampleRate, std::string& error);
  // Reads a file and decodes it as above; the clip is named after the file without its extension.
  static std::shared_ptr<const AudioClip> FromFile(const std::filesystem::path& path, int sampleRate,
                                                   std::string& error);
  // Wraps samples made in code (interleaved, one or two channels at `frequency`), converted to
  // `sampleRate`. Returns null for an empty buffer or an unsupported layout.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::span<const float> interleaved,
                                                      int channels, int frequency, int sampleRate);

  const std::string& Name() const { return name_; }
  // Length in sample frames at Frequency().
  std::int64_t Samples() const { return frames_; }
  double Length() const { return static_cast<double>(frames_) / frequency_; }
  int Channels() const { return channels_; }
  // The rate the samples are stored at (the mixer's output rate).
  int Frequency() const { return frequency_; }
  // The rate of the decoded file before conversion.
  int SourceFrequency() const { return sourceFrequency_; }
  // Interleaved samples, Samples() * Channels() values, in one of two forms: 16-bit (a sample s
  // stands for s / 32768) or float. The other form is empty.
  std::span<const std::int16_t> Pcm16() const { return pcm16_; }
  std::span<const float> Float() const { return float_; }
  // The interleaved samples as floats in [-1, 1] (a copy), whichever form they are kept in.
  std::vector<float> CopySamples() const;

  static constexpr std::uintmax_t MAX_FILE_BYTES = 256u << 20;

 private:
  AudioClip(std::string name, std::vector<float> data, int channels, int frequency, int sourceFrequency,
            bool lossySource);
  // FromSamples, and for a lossy source (Ogg Vorbis) the samples rounded to 16 bits.
  static std::shared_ptr<const AudioClip> Make(std::string name, std::span<const float> interleaved,
                                               int channels, int frequency, int sampleRate, bool lossySource);

  std::string name_;
  std::vector<std::int16_t> pcm16_;
  std::vector<float> float_;
  std::int64_t frames_;
  int channels_;
  int frequency_;
  int sourceFrequency_;
};

}  // namespace engine

/*
 * Turns encoded files, bytes in memory or generated samples into immutable clips at the output
 * rate. FromFile reads the whole file and hands the bytes to FromMemory, which chooses a decoder
 * by the leading bytes and passes the PCM on to Make; FromSamples goes to Make directly. Make
 * checks the layout, resamples and calls the constructor, which settles whether the samples are
 * kept in 16 bits or as floats. Failure is a null pointer, explained in `error` on the two
 * decoding paths.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/audio/PcmBuffer.hpp"
#include "engine/audio/Resampler.hpp"
#include "engine/audio/VorbisDecoder.hpp"
#include "engine/audio/WavDecoder.hpp"

namespace engine {
namespace {

bool ValidRate(int rate) {
  return rate >= MIN_AUDIO_FREQUENCY && rate <= MAX_AUDIO_FREQUENCY;
}

// The size is tested first so that memcmp stays within the data; input shorter than the magic,
// even empty input, does not match.
bool StartsWith(std::span<const std::uint8_t> bytes, const char* magic) {
  const std::size_t n = std::strlen(magic);
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// Whether every sample is a whole number of 1/32768 steps in the 16-bit range.
bool Exact16(const std::vector<float>& samples) {
  for (float sample : samples) {
    const float scaled = sample * 32768.0f;
    // Written as a negated range test so that NaN fails it too. A sample of 0.5 scales to 16384
    // and is exact, while +1.0 scales to 32768, one step past the range, and keeps the whole clip
    // in floats.
    if (!(scaled >= -32768.0f && scaled <= 32767.0f) || scaled != std::nearbyint(scaled)) return false;
  }
  return true;
}

// The samples in 16 bits, rounded to the nearest step and clipped to the range.
std::vector<std::int16_t> To16(const std::vector<float>& samples) {
  std::vector<std::int16_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    out[i] =
        static_cast<std::int16_t>(std::clamp(std::nearbyint(samples[i] * 32768.0f), -32768.0f, 32767.0f));
  return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency,
                     int sourceFrequency, bool lossySource)
    : name_(std::move(name)),
      frames_(static_cast<std::int64_t>(data.size()) / channels),
      channels_(channels),
      frequency_(frequency),
      sourceFrequency_(sourceFrequency) {
  // A lossy source skips the exactness test and accepts the rounding, in which +1.0 becomes 32767.
  if (lossySource || Exact16(data))
    pcm16_ = To16(data);
  else
    float_ = std::move(data);
}

std::vector<float> AudioClip::CopySamples() const {
  // An empty float form means that the samples are in 16 bits. Dividing by 32768 reverses To16:
  // 16384 becomes 0.5 again.
  if (!float_.empty()) return float_;
  std::vector<float> out(pcm16_.size());
  for (std::size_t i = 0; i < pcm16_.size(); ++i) out[i] = static_cast<float>(pcm16_[i]) / 32768.0f;
  return out;
}

std::shared_ptr<const AudioClip> AudioClip::FromMemory(std::span<const std::uint8_t> bytes, std::string name,
                                                       int sampleRate, std::string& error) {
  const auto fail = [&](const std::string& why) {
    error = "audio clip '" + name + "': " + why;
    return nullptr;
  };
  if (!ValidRate(sampleRate)) return fail("unsupported output rate " + std::to_string(sampleRate));
  PcmBuffer pcm;
  std::string why;
  if (StartsWith(bytes, "RIFF")) {
    if (!DecodeWav(bytes, pcm, why)) return fail(why);
  } else if (StartsWith(bytes, "OggS")) {
    if (!DecodeVorbis(bytes, pcm, why)) return fail(why);
  } else {
    return fail("unknown format (expected WAV or Ogg Vorbis)");
  }
  // Make repeats this test but can only return null, so it is done here first to give the caller
  // the real reason.
  if (ResampledFrames(pcm.Frames(), pcm.frequency, sampleRate) > MAX_AUDIO_FRAMES) return fail("too long");
  // `name` is copied, not moved, because `fail` still reads it if Make returns null.
  auto clip = Make(name, pcm.samples, pcm.channels, pcm.frequency, sampleRate, StartsWith(bytes, "OggS"));
  if (!clip) return fail("unsupported layout");
  error.clear();
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromFile(const std::filesystem::path& path, int sampleRate,
                                                     std::string& error) {
  const std::string name = path.stem().string();
  std::error_code code;
  const std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code) {
    error = "audio clip '" + name + "': cannot read " + path.string() + ": " + code.message();
    return nullptr;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > MAX_FILE_BYTES) {
    error = "audio clip '" + name + "': file too large";
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream file(path, std::ios::binary);
  // The read fails if the file did not open or has become shorter than the size taken above. An
  // empty file passes and is then refused by FromMemory as an unknown format.
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "audio clip '" + name + "': cannot read " + path.string();
    return nullptr;
  }
  return FromMemory(bytes, name, sampleRate, error);
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> interleaved,
                                                        int channels, int frequency, int sampleRate) {
  return Make(std::move(name), interleaved, channels, frequency, sampleRate, false);
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, std::span<const float> interleaved,
                                                 int channels, int frequency, int sampleRate,
                                                 bool lossySource) {
  // The channel count has to be checked before the division below uses it.
  if ((channels != 1 && channels != 2) || !ValidRate(frequency) || !ValidRate(sampleRate)) return nullptr;
  // Counts whole frames: five stereo values make 2 frames, and a single stereo value makes 0,
  // which is refused.
  const auto frames = static_cast<std::int64_t>(interleaved.size()) / channels;
  if (frames == 0 || ResampledFrames(frames, frequency, sampleRate) > MAX_AUDIO_FRAMES) return nullptr;
  std::vector<float> data = ResamplePeriodic(interleaved, channels, frequency, sampleRate);
  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(name), std::move(data), channels, sampleRate, frequency, lossySource));
}

}  // namespace engine

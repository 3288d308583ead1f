/*
 * Turns the bytes of a WAV file into float samples in three stages. DecodeWav first walks the
 * chunks, keeping the first format chunk, which ReadFormat checks, and the first data chunk as a
 * view into the input. It then works out the frame count, and last converts sample by sample
 * through ReadSample. The output is written only after the last check, so a refused file leaves it
 * untouched.
 */
#include "engine/audio/WavDecoder.hpp"

#include <cmath>
#include <cstring>
#include <optional>

namespace engine {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// The tail shared by the sub-format GUIDs of the extensible layout (the first two bytes carry the tag).
constexpr std::uint8_t GUID_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
bool Tag(const std::uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int frequency = 0;
  int bits = 0;
  std::size_t blockAlign = 0;
};

// The order matters: the extensible layout is resolved to its real tag first, so that the checks
// on sample size below see only PCM or float.
bool ReadFormat(std::span<const std::uint8_t> chunk, Format& format, std::string& error) {
  if (chunk.size() < 16) {
    error = "fmt chunk too short";
    return false;
  }
  const std::uint8_t* p = chunk.data();
  format.tag = U16(p);
  format.channels = U16(p + 2);
  const std::uint32_t frequency = U32(p + 4);
  format.blockAlign = U16(p + 12);
  format.bits = U16(p + 14);
  if (format.tag == FORMAT_EXTENSIBLE) {
    // The sub-format GUID fills bytes 24 to 39, hence the minimum of 40. Its first two bytes are
    // read as the tag and the other 14 are compared with GUID_TAIL.
    if (chunk.size() < 40 || U16(p + 16) < 22) {
      error = "extensible fmt chunk too short";
      return false;
    }
    if (std::memcmp(p + 26, GUID_TAIL, sizeof GUID_TAIL) != 0) {
      error = "unknown extensible sub-format";
      return false;
    }
    format.tag = U16(p + 24);
  }
  if (format.tag != FORMAT_PCM && format.tag != FORMAT_FLOAT) {
    error = "unsupported sample format " + std::to_string(format.tag);
    return false;
  }
  const bool intBits = format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32;
  if ((format.tag == FORMAT_PCM && !intBits) || (format.tag == FORMAT_FLOAT && format.bits != 32)) {
    error = "unsupported sample size of " + std::to_string(format.bits) + " bits";
    return false;
  }
  if (format.channels < 1 || format.channels > 2) {
    error = "unsupported channel count " + std::to_string(format.channels);
    return false;
  }
  if (frequency < MIN_AUDIO_FREQUENCY || frequency > MAX_AUDIO_FREQUENCY) {
    error = "unsupported sample rate " + std::to_string(frequency);
    return false;
  }
  format.frequency = static_cast<int>(frequency);
  // Stereo at 24 bits must give 2 * 24 / 8 = 6. With channels and bits already checked, this also
  // makes blockAlign nonzero for the later division and means that frames hold no padding between
  // samples.
  if (format.blockAlign != static_cast<std::size_t>(format.channels * format.bits / 8)) {
    error = "block size does not match the sample format";
    return false;
  }
  return true;
}

// Integer samples are divided by half their range, so they land in -1 up to just below 1. Float
// samples keep their value, even beyond that range.
float ReadSample(const std::uint8_t* p, const Format& format) {
  if (format.tag == FORMAT_FLOAT) {
    const std::uint32_t raw = U32(p);
    float value;
    std::memcpy(&value, &raw, sizeof value);
    // A NaN or infinity in the file becomes silence, so that it cannot spread through later
    // arithmetic.
    return std::isfinite(value) ? value : 0.0f;
  }
  switch (format.bits) {
    case 8:
      // Samples of 8 bits are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
      // about 0.992.
      return static_cast<float>(p[0] - 128) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    case 24: {
      // Place the three bytes in the top of a 32-bit word so the sign extends on the shift.
      const std::uint32_t top = static_cast<std::uint32_t>(p[0]) << 8 |
                                static_cast<std::uint32_t>(p[1]) << 16 |
                                static_cast<std::uint32_t>(p[2]) << 24;
      // Bytes 00 00 80 make 0x80000000, which shifts down to -8388608 and gives -1.
      return static_cast<float>(static_cast<std::int32_t>(top) >> 8) / 8388608.0f;
    }
    default:
      return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(p))) / 2147483648.0);
  }
}

}  // namespace

bool DecodeWav(std::span<const std::uint8_t> bytes, PcmBuffer& out, std::string& error) {
  if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  // The RIFF size leaves out its own 8-byte header. The sum is 64 bits wide, so a size near the
  // 32-bit maximum does not wrap to a small number. Bytes after this end are ignored.
  const std::uint64_t riffEnd = std::uint64_t{U32(bytes.data() + 4)} + 8;
  if (riffEnd > bytes.size()) {
    error = "truncated file (RIFF size exceeds the data)";
    return false;
  }
  std::optional<Format> format;
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t offset = 12;
  while (offset + 8 <= riffEnd) {
    const std::uint8_t* header = bytes.data() + offset;
    const std::uint64_t size = U32(header + 4);
    if (offset + 8 + size > riffEnd) {
      error = "truncated chunk";
      return false;
    }
    const auto body = bytes.subspan(offset + 8, static_cast<std::size_t>(size));
    // Later duplicates of either chunk, and chunks of other kinds, are skipped. The two may come
    // in either order, since samples are read only after the loop.
    if (Tag(header, "fmt ") && !format) {
      Format parsed;
      if (!ReadFormat(body, parsed, error)) return false;
      format = parsed;
    } else if (Tag(header, "data") && !data) {
      data = body;
    }
    // A chunk of 5 bytes advances by 8 + 5 + 1 = 14. If the last chunk lacks its padding byte, the
    // offset passes the end by one and the loop simply stops.
    offset += 8 + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
  }
  if (!format) {
    error = "missing fmt chunk";
    return false;
  }
  if (!data) {
    error = "missing data chunk";
    return false;
  }
  // A partial frame at the end is dropped: 10 bytes at 4 per frame give 2 frames.
  const std::size_t frames = data->size() / format->blockAlign;
  if (frames == 0) {
    error = "no samples";
    return false;
  }
  if (static_cast<std::int64_t>(frames) > MAX_AUDIO_FRAMES) {
    error = "too long";
    return false;
  }
  const std::size_t count = frames * static_cast<std::size_t>(format->channels);
  const std::size_t sampleBytes = static_cast<std::size_t>(format->bits / 8);
  out.channels = format->channels;
  out.frequency = format->frequency;
  out.samples.resize(count);
  const std::uint8_t* p = data->data();
  for (std::size_t i = 0; i < count; ++i, p += sampleBytes) out.samples[i] = ReadSample(p, *format);
  return true;
}

}  // namespace engine

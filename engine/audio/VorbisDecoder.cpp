/*
 * Turns an Ogg Vorbis file in memory into interleaved float samples, checking its structure before
 * the decoder sees it. DecodeVorbis walks the pages for framing and checksums, rebuilds the first
 * three packets to check the headers, and then lets stb_vorbis decode in chunks. The order
 * matters: the packet joiner has no bounds checks of its own and relies on page sizes that have
 * already been validated. Each failure returns false with a reason in `error`.
 */
#include "engine/audio/VorbisDecoder.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/VorbisMemory.hpp"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace engine {
namespace {

constexpr std::size_t PAGE_HEADER = 27;
constexpr std::uint8_t FLAG_FIRST = 0x02;
constexpr std::uint8_t FLAG_LAST = 0x04;
// The decoder's own tables for an ordinary file take a few hundred kilobytes.
constexpr std::size_t DECODER_MEMORY_LIMIT = 32u << 20;

// The Ogg checksum: CRC-32 with polynomial 0x04C11DB7, most significant bit first, no reflection.
const std::array<std::uint32_t, 256>& CrcTable() {
  // Built on the first call; the language makes initialization of a function-local static safe
  // between threads.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = r & 0x80000000u ? r << 1 ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

std::uint32_t PageCrc(std::span<const std::uint8_t> page) {
  const auto& table = CrcTable();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const std::uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];  // the stored checksum counts as zero
    crc = crc << 8 ^ table[(crc >> 24 ^ byte) & 0xFF];
  }
  return crc;
}

// Reads four bytes, lowest first, whatever the alignment or the host's byte order: 01 02 00 00
// gives 513.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Joins the segments of the (already validated) pages into packets, stopping after `wanted` packets.
std::vector<std::vector<std::uint8_t>> FirstPackets(std::span<const std::uint8_t> bytes, std::size_t wanted) {
  std::vector<std::vector<std::uint8_t>> packets;
  // Lives outside the page loop because a packet may continue on the next page.
  std::vector<std::uint8_t> packet;
  std::size_t offset = 0;
  while (offset < bytes.size() && packets.size() < wanted) {
    const std::uint8_t* page = bytes.data() + offset;
    const std::size_t segments = page[26];
    std::size_t body = offset + PAGE_HEADER + segments;
    for (std::size_t s = 0; s < segments; ++s) {
      const std::size_t length = page[PAGE_HEADER + s];
      const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(body);
      packet.insert(packet.end(), first, first + static_cast<std::ptrdiff_t>(length));
      body += length;
      // A segment shorter than 255 bytes ends its packet: 600 bytes are stored as 255, 255, 90,
      // and 510 bytes as 255, 255, 0. The exchange leaves `packet` empty for the next one.
      if (length < 255 && packets.size() < wanted) packets.push_back(std::exchange(packet, {}));
    }
    offset = body;
  }
  return packets;
}

bool IsHeader(const std::vector<std::uint8_t>& packet, std::uint8_t type) {
  return packet.size() >= 7 && packet[0] == type &&
         std::equal(packet.begin() + 1, packet.begin() + 7, "vorbis");
}

// The stream's first two headers, checked field by field: the decoder trusts their lengths and
// counts, and a damaged comment header would otherwise make it free memory it never allocated.
bool ValidateVorbisHeaders(std::span<const std::uint8_t> bytes, std::string& error) {
  const auto packets = FirstPackets(bytes, 3);
  if (packets.size() < 3 || !IsHeader(packets[0], 1) || !IsHeader(packets[1], 3) ||
      !IsHeader(packets[2], 5)) {
    error = "not a Vorbis stream";
    return false;
  }
  const std::vector<std::uint8_t>& id = packets[0];
  // The size test guards this read, which comes before short packets are rejected below. The two
  // halves of the byte are exponents of the block sizes: 0xB8 gives 8 and 11, so blocks of 256 and
  // 2048 samples.
  const int small = id.size() >= 30 ? id[28] & 0x0F : 0;
  const int large = id.size() >= 30 ? id[28] >> 4 : 0;
  // Requires version 0, a nonzero sample rate, exponents with 6 <= small <= large <= 13, and the
  // framing bit set.
  if (id.size() < 30 || U32(&id[7]) != 0 || U32(&id[12]) == 0 || small < 6 || large > 13 || small > large ||
      !(id[29] & 1)) {
    error = "damaged Vorbis identification header";
    return false;
  }
  if (id[11] < 1 || id[11] > 2) {
    error = "unsupported channel count " + std::to_string(id[11]);
    return false;
  }
  const std::vector<std::uint8_t>& comments = packets[1];
  std::size_t at = 7;
  // Moves `at` past `length` bytes, or leaves it alone and fails. Since `at` never passes the end,
  // comparing with what is left cannot wrap, as adding a huge length to `at` could.
  const auto take = [&](std::uint64_t length) {
    if (comments.size() - at < length) return false;
    at += static_cast<std::size_t>(length);
    return true;
  };
  // The first take() steps over a length field, so at - 4 is where that field starts; && keeps it
  // from being read when it is not there.
  bool intact = take(4) && take(U32(&comments[at - 4]));
  if (intact && take(4)) {
    const std::uint32_t count = U32(&comments[at - 4]);
    // The count comes from the file and may be huge, but each round consumes at least four bytes
    // or ends the loop, so the packet's size bounds the work.
    for (std::uint32_t c = 0; intact && c < count; ++c) intact = take(4) && take(U32(&comments[at - 4]));
  } else {
    intact = false;
  }
  if (!intact || !take(1) || !(comments[at - 1] & 1)) {
    error = "damaged Vorbis comment header";
    return false;
  }
  return true;
}

// Lets unique_ptr close the decoder on every return path.
struct VorbisCloser {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

bool ValidateOggPages(std::span<const std::uint8_t> bytes, std::string& error) {
  std::size_t offset = 0;
  std::uint32_t serial = 0;
  std::uint8_t flags = 0;
  for (std::size_t index = 0; offset < bytes.size(); ++index) {
    const std::size_t left = bytes.size() - offset;
    const std::uint8_t* page = bytes.data() + offset;
    if (left < PAGE_HEADER || page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') {
      error = left < PAGE_HEADER ? "truncated Ogg page" : "not an Ogg page at byte " + std::to_string(offset);
      return false;
    }
    if (page[4] != 0) {
      error = "unsupported Ogg version";
      return false;
    }
    const std::size_t segments = page[26];
    // The segment table must lie within the data before its entries are summed below.
    if (left < PAGE_HEADER + segments) {
      error = "truncated Ogg page";
      return false;
    }
    std::size_t size = PAGE_HEADER + segments;
    for (std::size_t s = 0; s < segments; ++s) size += page[PAGE_HEADER + s];
    if (left < size) {
      error = "truncated Ogg page";
      return false;
    }
    if (PageCrc(bytes.subspan(offset, size)) != U32(page + 22)) {
      error = "damaged Ogg page (checksum mismatch) at byte " + std::to_string(offset);
      return false;
    }
    // Declared outside the loop so that the last page's flags remain for the end-of-stream test.
    flags = page[5];
    if (index == 0) {
      if (!(flags & FLAG_FIRST)) {
        error = "Ogg stream does not begin with a first page";
        return false;
      }
      serial = U32(page + 14);
    } else if (U32(page + 14) != serial) {
      error = "Ogg files with several streams are not supported";
      return false;
    }
    offset += size;
  }
  if (offset == 0) {
    error = "empty Ogg file";
    return false;
  }
  if (!(flags & FLAG_LAST)) {
    error = "truncated Ogg stream (no end-of-stream page)";
    return false;
  }
  return true;
}

bool DecodeVorbis(std::span<const std::uint8_t> bytes, PcmBuffer& out, std::string& error) {
  if (!ValidateOggPages(bytes, error) || !ValidateVorbisHeaders(bytes, error)) return false;
  // The decoder takes the length as an int, so a larger size would not survive the cast.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "file too large";
    return false;
  }
  VorbisMemory memory(DECODER_MEMORY_LIMIT);  // outlives the decoder below
  int code = 0;
  std::unique_ptr<stb_vorbis, VorbisCloser> vorbis(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr));
  if (!vorbis) {
    error = "cannot read the Vorbis stream (decoder error " + std::to_string(code) + ")";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  if (info.sample_rate < MIN_AUDIO_FREQUENCY || info.sample_rate > MAX_AUDIO_FREQUENCY) {
    error = "unsupported sample rate " + std::to_string(info.sample_rate);
    return false;
  }
  out.channels = info.channels;
  out.frequency = static_cast<int>(info.sample_rate);
  out.samples.clear();
  constexpr int CHUNK_FRAMES = 4096;
  std::vector<float> chunk(static_cast<std::size_t>(CHUNK_FRAMES * info.channels));
  for (;;) {
    // The size passed is in floats, but the result is in frames per channel: a full stereo chunk
    // is 8192 floats and 4096 frames.
    const int frames = stb_vorbis_get_samples_float_interleaved(vorbis.get(), info.channels, chunk.data(),
                                                                static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    // Tested before appending, so `out` never grows past the limit; on this failure it still holds
    // the earlier chunks.
    if (out.Frames() + frames > MAX_AUDIO_FRAMES) {
      error = "too long";
      return false;
    }
    out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
  }
  if (out.samples.empty()) {
    error = "no samples";
    return false;
  }
  // A NaN or infinity would carry through later arithmetic on the samples, so it becomes silence.
  for (float& s : out.samples) s = std::isfinite(s) ? s : 0.0f;
  return true;
}

}  // namespace engine

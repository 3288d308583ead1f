/*
 * Turns samples into the bytes of a mono 16-bit WAV file, and parses 16-bit PCM files of any rate
 * and channel count back. Both directions hold the whole file in a byte vector and share the
 * little-endian packing helpers, so nothing depends on the machine's byte order. Writing puts out
 * a fixed 44-byte header and then the samples. Reading walks the chunks in file order, needs the
 * format chunk before the data, and stops at the first data chunk.
 */
#include "tools/musicgen/WavFile.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace musicgen {

namespace {

void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// The caller must have checked that at + bytes lies within the vector. Each byte is widened to
// unsigned before the shift, since a promoted int shifted by 24 could run into the sign bit.
std::uint32_t Get(const std::vector<unsigned char>& in, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= static_cast<std::uint32_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
  return value;
}

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what) {
  throw std::runtime_error(path.string() + ": " + what);
}

}  // namespace

void WavFile::Write(const std::filesystem::path& path, const Samples& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(SAMPLE_RATE);
  std::vector<char> bytes;
  bytes.reserve(44 + dataBytes);
  bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
  Put(bytes, 36 + dataBytes, 4);
  bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put(bytes, 16, 4);        // fmt chunk size
  Put(bytes, 1, 2);         // integer PCM
  Put(bytes, 1, 2);         // mono
  Put(bytes, rate, 4);      // frames per second
  Put(bytes, rate * 2, 4);  // bytes per second
  Put(bytes, 2, 2);         // bytes per frame
  Put(bytes, 16, 2);        // bits per sample
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  Put(bytes, dataBytes, 4);
  for (const double value : samples) {
    // 0.5 gives 16383.5, which rounds to 16384; -1 gives -32767, so -32768 is not written.
    const long step = std::lround(std::clamp(value, -1.0, 1.0) * 32767.0);
    Put(bytes, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(step))), 2);
  }
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

WavFile::Contents WavFile::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open");
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  auto fail = [&](const std::string& what) { Fail(path, what); };
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
    fail("not a WAV file");
  }
  Contents contents;
  int bits = 0;
  bool format = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::size_t size = Get(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    if (body + size > bytes.size()) fail("truncated chunk \"" + id + "\"");
    if (id == "fmt " && size >= 16) {
      if (Get(bytes, body, 2) != 1) fail("not integer PCM");
      contents.channels = static_cast<int>(Get(bytes, body + 2, 2));
      contents.sampleRate = static_cast<int>(Get(bytes, body + 4, 4));
      bits = static_cast<int>(Get(bytes, body + 14, 2));
      format = true;
    } else if (id == "data") {
      if (!format || bits != 16) fail("expected 16-bit samples");
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        contents.samples.push_back(
            static_cast<std::int16_t>(static_cast<std::uint16_t>(Get(bytes, body + i, 2))));
      }
      return contents;
    }
    // Chunks start at even offsets: a body of 5 bytes is followed by a pad byte that its size
    // leaves out, so the walk moves on by 6.
    at = body + size + (size & 1);
  }
  // Called directly rather than through the lambda: Fail is [[noreturn]], so no return value is
  // needed here.
  Fail(path, "no data chunk");
}

}  // namespace musicgen

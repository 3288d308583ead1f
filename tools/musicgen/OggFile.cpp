/*
 * Encodes mono samples to Ogg Vorbis through libvorbis and decodes such files back to 16-bit
 * values. Write gathers the whole stream in memory and opens the file only at the end, so settings
 * the encoder refuses leave an existing file alone. On the way, samples become blocks, then
 * packets, then pages. Read appends the decoder's chunks until none is left.
 */
#include "tools/musicgen/OggFile.hpp"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace musicgen {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what) {
  throw std::runtime_error(path.string() + ": " + what);
}

// A fixed stream serial: the bytes depend only on the samples.
constexpr int SERIAL = 0x5C7AB3A7;
constexpr int BLOCK = 4096;

// Owns the libvorbis and libogg state. A part is cleared before the one it was built on: block
// before dsp, dsp before info. A copy would free the same memory twice, so copying is deleted.
struct Encoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

void Append(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

}  // namespace

void OggFile::Write(const std::filesystem::path& path, const Samples& samples) {
  Encoder e;
  if (vorbis_encode_init_vbr(&e.info, 1, static_cast<long>(SAMPLE_RATE), QUALITY) != 0)
    Fail(path, "the Vorbis encoder refused the settings");
  vorbis_analysis_init(&e.dsp, &e.info);
  vorbis_block_init(&e.dsp, &e.block);
  ogg_stream_init(&e.stream, SERIAL);

  std::string bytes;
  ogg_packet identification, comments, codebooks;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &identification, &comments, &codebooks);
  // A decoder needs these three headers first and in this order; the flush below ends their page
  // so that audio starts on a new one.
  ogg_stream_packetin(&e.stream, &identification);
  ogg_stream_packetin(&e.stream, &comments);
  ogg_stream_packetin(&e.stream, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&e.stream, &page) != 0) Append(bytes, page);

  bool ended = false;
  // Moves finished blocks through the bitrate manager into the stream. It runs after each chunk
  // and once more after the end mark, which releases the last blocks.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
      vorbis_analysis(&e.block, nullptr);
      vorbis_bitrate_addblock(&e.block);
      while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
        ogg_stream_packetin(&e.stream, &packet);
        while (!ended && ogg_stream_pageout(&e.stream, &page) != 0) {
          Append(bytes, page);
          ended = ogg_page_eos(&page) != 0;
        }
      }
    }
  };
  for (std::size_t at = 0; at < samples.size(); at += BLOCK) {
    const std::size_t count = std::min<std::size_t>(BLOCK, samples.size() - at);
    float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i)
      buffer[0][i] = static_cast<float>(std::clamp(samples[at + i], -1.0, 1.0));
    vorbis_analysis_wrote(&e.dsp, static_cast<int>(count));
    drain();
  }
  vorbis_analysis_wrote(&e.dsp, 0);  // the end of the stream
  drain();
  // ogg_stream_pageout may hold back a partly filled page, so what remains has to be flushed.
  while (!ended && ogg_stream_flush(&e.stream, &page) != 0) {
    Append(bytes, page);
    ended = ogg_page_eos(&page) != 0;
  }

  std::error_code ec;
  // An error here is not thrown; a missing folder makes the output stream fail, which is reported
  // below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail(path, "cannot write the file");
}

OggFile::Contents OggFile::Read(const std::filesystem::path& path) {
  OggVorbis_File file;
  if (ov_fopen(path.string().c_str(), &file) != 0) Fail(path, "not an Ogg Vorbis file");
  Contents contents;
  const vorbis_info* info = ov_info(&file, -1);
  contents.sampleRate = static_cast<int>(info->rate);
  contents.channels = info->channels;
  char buffer[BLOCK * 2];
  for (;;) {
    int section = 0;
    // Asks for little-endian, 2-byte, signed samples. The result counts bytes, hence got / 2
    // values; it may be less than the buffer holds, and 0 means the end.
    const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got < 0) {
      // Fail throws and OggVorbis_File has no destructor, so the decoder is cleared first.
      ov_clear(&file);
      Fail(path, "the Vorbis stream is damaged");
    }
    if (got == 0) break;
    const auto* values = reinterpret_cast<const std::int16_t*>(buffer);
    contents.samples.insert(contents.samples.end(), values, values + got / 2);
  }
  ov_clear(&file);
  return contents;
}

}  // namespace musicgen

/*
 * Checks that AudioClip turns WAV and Ogg Vorbis bytes into the right samples and answers bad
 * input with a null clip and an error text. The WAV side builds its files in memory: small writers
 * append to a byte vector, FmtBody and Riff shape the parts, and MakeWav joins them, so a case can
 * spoil one field and leave the rest well formed. The Ogg side starts from a recorded fixture and
 * cuts or alters copies of it. ReadError is the shared path for input that must be refused.
 */
#include "engine/audio/AudioClip.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/Resampler.hpp"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, and bits above the sixteenth are dropped. A negative sample converted to
// unsigned therefore lands as two's complement: -100 becomes 0xFFFFFF9C and is written 9C FF.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
// The size field holds the body's real length, without the zero that pads an odd body to an even
// boundary. A body of 3 bytes is written with size 3 but takes 8 + 3 + 1 = 12 bytes.
void PutChunk(Bytes& b, const char* tag, const Bytes& body) {
  PutTag(b, tag);
  Put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
}

// The defaults give plain 16-bit mono at 8000 Hz, so a case names only what differs. Designated
// initializers must follow the order of these fields.
struct WavLayout {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  bool extensible = false;
  bool oddChunkFirst = false;  // a padded odd-sized chunk before fmt
};

// Gives 16 bytes in the plain form and 40 in the extensible one, where the real format tag moves
// from offset 0 to the start of the GUID at offset 24.
Bytes FmtBody(const WavLayout& w) {
  Bytes fmt;
  Put16(fmt, w.extensible ? 0xFFFE : w.tag);
  Put16(fmt, w.channels);
  Put32(fmt, w.rate);
  Put32(fmt, w.rate * w.channels * w.bits / 8);
  Put16(fmt, static_cast<std::uint32_t>(w.channels * w.bits / 8));
  Put16(fmt, w.bits);
  if (w.extensible) {
    // Length of what follows in the extension: 2 bytes of valid bits, 4 of channel mask and 16 of
    // GUID.
    Put16(fmt, 22);
    Put16(fmt, w.bits);
    Put32(fmt, w.channels == 1 ? 4 : 3);
    const std::uint8_t guid[16] = {0,    0,    0,    0,    0x00, 0x00, 0x10, 0x00,
                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    Bytes sub(guid, guid + 16);
    sub[0] = static_cast<std::uint8_t>(w.tag);
    fmt.insert(fmt.end(), sub.begin(), sub.end());
  }
  return fmt;
}

// The RIFF size counts "WAVE" and the chunks but not the 8 bytes of tag and size before them, so a
// whole file is 8 bytes longer than the number stored.
Bytes Riff(const Bytes& chunks) {
  Bytes b;
  PutTag(b, "RIFF");
  Put32(b, static_cast<std::uint32_t>(chunks.size() + 4));
  PutTag(b, "WAVE");
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

Bytes MakeWav(const WavLayout& w, const Bytes& data) {
  Bytes chunks;
  // A reader that skips 3 bytes here instead of 4 looks for the fmt chunk one byte too early and
  // misses it.
  if (w.oddChunkFirst) PutChunk(chunks, "LIST", Bytes{'I', 'N', 'F'});
  PutChunk(chunks, "fmt ", FmtBody(w));
  PutChunk(chunks, "data", data);
  return Riff(chunks);
}

Bytes Pcm16(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) Put16(b, static_cast<std::uint32_t>(v));
  return b;
}

// The default rate equals that of WavLayout, so those files need no resampling. A clip that does
// load is recorded as a failure, but the caller carries on with whatever error text there is.
std::string ReadError(const Bytes& bytes, int rate = 8000) {
  std::string error;
  auto clip = AudioClip::FromMemory(bytes, "broken", rate, error);
  EXPECT_EQ(clip, nullptr);
  return error;
}

TEST(AudioClipWav, DecodesEverySampleFormat) {
  const auto floatBits = [](float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
  };
  Bytes floats;
  for (float f : {0.25f, -0.75f, std::numeric_limits<float>::quiet_NaN(), 1.5f}) Put32(floats, floatBits(f));
  Bytes int24;
  // The lowest and highest 24-bit values, then a half, then -1, which checks that the sign is
  // extended from bit 23.
  for (std::uint32_t v : {0x800000u, 0x7FFFFFu, 0x400000u, 0xFFFFFFu}) {
    int24.push_back(static_cast<std::uint8_t>(v));
    int24.push_back(static_cast<std::uint8_t>(v >> 8));
    int24.push_back(static_cast<std::uint8_t>(v >> 16));
  }
  Bytes int32;
  for (std::uint32_t v : {0x80000000u, 0x40000000u, 0u, 0xC0000000u}) Put32(int32, v);

  struct Case {
    const char* name;
    WavLayout layout;
    Bytes data;
    std::vector<float> expected;
    bool kept16;  // no finer steps than 16 bits: kept in half the memory of floats
  };
  // Integer samples are divided by half their range: 16384 / 32768 = 0.5. Eight-bit ones are
  // unsigned around 128, so 64 gives (64 - 128) / 128 = -0.5. The 32-bit values all have zero low
  // halves, so 16 bits hold them exactly, while 0x7FFFFF in the 24-bit case does not fit.
  const std::vector<Case> cases = {
      {"u8 mono", {.bits = 8}, {0, 64, 128, 255}, {-1.0f, -0.5f, 0.0f, 127.0f / 128}, true},
      {"s16 stereo",
       {.channels = 2},
       Pcm16({-32768, 32767, 0, 16384}),
       {-1.0f, 32767.0f / 32768, 0.0f, 0.5f},
       true},
      {"s24 mono", {.bits = 24}, int24, {-1.0f, 8388607.0f / 8388608, 0.5f, -1.0f / 8388608}, false},
      {"s32 mono", {.bits = 32}, int32, {-1.0f, 0.5f, 0.0f, -0.5f}, true},
      {"f32 stereo, NaN silenced",
       {.tag = 3, .channels = 2, .bits = 32},
       floats,
       {0.25f, -0.75f, 0.0f, 1.5f},
       false},
      {"extensible s16",
       {.channels = 2, .extensible = true},
       Pcm16({100, -100}),
       {100.0f / 32768, -100.0f / 32768},
       true},
      {"odd chunk before fmt", {.oddChunkFirst = true}, Pcm16({-16384, 8192}), {-0.5f, 0.25f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto clip = AudioClip::FromMemory(MakeWav(c.layout, c.data), "beep", 8000, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Name(), "beep");
    EXPECT_EQ(clip->Channels(), c.layout.channels);
    EXPECT_EQ(clip->Frequency(), 8000);
    // Samples() counts per channel: four stereo values make 2.
    EXPECT_EQ(clip->Samples(), static_cast<std::int64_t>(c.expected.size()) / c.layout.channels);
    EXPECT_DOUBLE_EQ(clip->Length(), static_cast<double>(clip->Samples()) / 8000);
    const std::vector<float> samples = clip->CopySamples();
    ASSERT_EQ(samples.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(samples[i], c.expected[i]) << i;
    // Just one of the two stores is filled, and the other must be empty.
    EXPECT_EQ(clip->Pcm16().size(), c.kept16 ? c.expected.size() : 0u);
    EXPECT_EQ(clip->Float().size(), c.kept16 ? 0u : c.expected.size());
  }
}

TEST(AudioClipWav, RefusesMalformedFiles) {
  const WavLayout mono;
  const Bytes samples = Pcm16({1, 2, 3, 4});
  // Edits the fmt body before it is wrapped, so the chunk and RIFF sizes still match the bytes.
  // Offsets in the edits count from the start of that body: tag 0, channels 2, rate 4, block size
  // 12, bits 14.
  const auto withFmt = [&](auto&& edit) {
    Bytes fmt = FmtBody(mono);
    edit(fmt);
    Bytes chunks;
    PutChunk(chunks, "fmt ", fmt);
    PutChunk(chunks, "data", samples);
    return Riff(chunks);
  };
  const auto set16 = [](Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  Bytes oversizedData;
  PutChunk(oversizedData, "fmt ", FmtBody(mono));
  PutTag(oversizedData, "data");
  // Claims 1000 bytes where 8 follow. Riff() later measures the real bytes, so the outer size is
  // right and only the inner one overruns.
  Put32(oversizedData, 1000);
  oversizedData.insert(oversizedData.end(), samples.begin(), samples.end());
  Bytes onlyData;
  PutChunk(onlyData, "data", samples);
  Bytes onlyFmt;
  PutChunk(onlyFmt, "fmt ", FmtBody(mono));
  Bytes badGuid = MakeWav({.extensible = true}, samples);
  // 12 bytes of RIFF header, 8 of chunk header, then 26 into the body: the third byte of the GUID,
  // past the format tag in its first two.
  badGuid[12 + 8 + 26] ^= 0xFF;
  Bytes riffTooLong = MakeWav(mono, samples);
  // The file is 52 bytes and stores 44; 46 promises two bytes that are not there. The low byte is
  // small enough that nothing carries.
  riffTooLong[4] = static_cast<std::uint8_t>(riffTooLong[4] + 2);

  struct Case {
    const char* name;
    Bytes bytes;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "unknown format"},
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "unknown format"},
      {"not WAVE",
       [] {
         Bytes b = Riff({});
         b[8] = 'A';
         return b;
       }(),
       "not a RIFF/WAVE"},
      {"RIFF size past the end", riffTooLong, "truncated"},
      {"data chunk past the end", Riff(oversizedData), "truncated chunk"},
      {"no fmt", Riff(onlyData), "missing fmt"},
      {"no data", Riff(onlyFmt), "missing data"},
      {"empty data", MakeWav(mono, {}), "no samples"},
      {"short fmt",
       [&] {
         Bytes c;
         PutChunk(c, "fmt ", Bytes(10, 1));
         PutChunk(c, "data", samples);
         return Riff(c);
       }(),
       "fmt chunk too short"},
      {"ADPCM", withFmt([&](Bytes& f) { set16(f, 0, 2); }), "unsupported sample format"},
      {"12-bit", withFmt([&](Bytes& f) { set16(f, 14, 12); }), "12 bits"},
      {"float64", MakeWav({.tag = 3, .bits = 64}, Bytes(16, 0)), "64 bits"},
      {"three channels", withFmt([&](Bytes& f) {
         set16(f, 2, 3);
         // Three channels of 2 bytes make a block of 6, so the block size agrees with the channel
         // count under test.
         set16(f, 12, 6);
       }),
       "channel count 3"},
      {"zero rate", withFmt([&](Bytes& f) { std::fill(f.begin() + 4, f.begin() + 8, 0); }), "sample rate 0"},
      {"block size mismatch", withFmt([&](Bytes& f) { set16(f, 12, 4); }), "block size"},
      {"unknown sub-format", badGuid, "sub-format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = ReadError(c.bytes);
    EXPECT_NE(error.find("'broken'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST(AudioClipWav, EveryTruncationIsAnErrorAndCorruptionNeverCrashes) {
  Bytes chunks;
  PutChunk(chunks, "fmt ", FmtBody({.channels = 2, .bits = 24}));
  PutChunk(chunks, "data", Bytes(60, 0x11));
  PutChunk(chunks, "LIST", Bytes(5, 'x'));
  const Bytes wav = Riff(chunks);
  // The last cut removes only the pad byte after the odd LIST body, and even that must be refused,
  // though the samples are complete.
  for (std::size_t n = 0; n < wav.size(); ++n) {
    EXPECT_FALSE(ReadError(Bytes(wav.begin(), wav.begin() + static_cast<std::ptrdiff_t>(n))).empty()) << n;
  }
  // A fixed seed gives the same damage on every run.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    Bytes damaged = wav;
    for (int k = 0; k < 3; ++k) damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
    std::string error;
    auto clip = AudioClip::FromMemory(damaged, "damaged", 8000, error);
    // Damage may fall on sample data and leave a readable file, so either result is fine, but a
    // clip and an error must not come together, nor both be absent.
    EXPECT_EQ(clip == nullptr, !error.empty());
  }
}

TEST(AudioClipFile, LoadsFromAPathAndReportsAMissingFile) {
  // The clip is named after its file.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("scrapbeat-audio-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "Click.wav";
  const Bytes wav = MakeWav({}, Pcm16({1000, -1000}));
  {
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // FromFile opens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  }
  std::string error;
  auto clip = AudioClip::FromFile(path, 8000, error);
  // Removed before the assertions, so a failure leaves nothing behind, and the same path then
  // serves as the missing file below.
  std::filesystem::remove_all(folder);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->Name(), "Click");
  EXPECT_EQ(clip->Samples(), 2);

  EXPECT_EQ(AudioClip::FromFile(path, 8000, error), nullptr);
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

// --- Ogg Vorbis ---

Bytes ReadFixture() {
  std::ifstream file(std::string(SCRAPBEAT_SOURCE_DIR) + "/tests/engine/audio/data/tone-440-660.ogg",
                     std::ios::binary);
  // A file that cannot be opened gives an empty vector, which is why the tests check for that
  // first.
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Amplitude of one frequency in a channel, by correlation with a complex tone.
double ToneAmplitude(const AudioClip& clip, int channel, double frequency) {
  std::complex<double> sum;
  const std::vector<float> data = clip.CopySamples();
  for (std::int64_t i = 0; i < clip.Samples(); ++i) {
    const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / clip.Frequency();
    sum += static_cast<double>(data[static_cast<std::size_t>(i * clip.Channels() + channel)]) *
           std::polar(1.0, -phase);
  }
  // A sine of amplitude A over N samples sums to about A * N / 2, so 2 / N brings A back: 0.5 over
  // 11025 samples sums to about 2756.
  return 2 * std::abs(sum) / static_cast<double>(clip.Samples());
}

TEST(AudioClipOgg, DecodesTheFixtureAtItsOwnRateAndResampled) {
  const Bytes ogg = ReadFixture();
  ASSERT_FALSE(ogg.empty());
  for (int rate : {44100, 48000}) {
    SCOPED_TRACE(rate);
    std::string error;
    auto clip = AudioClip::FromMemory(ogg, "tone", rate, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SourceFrequency(), 44100);
    EXPECT_EQ(clip->Frequency(), rate);
    // 11025 frames at 44100 Hz last 0.25 s, which is 12000 frames at 48000 Hz.
    EXPECT_EQ(clip->Samples(), ResampledFrames(11025, 44100, rate));
    EXPECT_NEAR(clip->Length(), 0.25, 1e-3);
    EXPECT_NEAR(ToneAmplitude(*clip, 0, 440), 0.5, 0.03);
    EXPECT_NEAR(ToneAmplitude(*clip, 1, 660), 0.25, 0.02);
    // In 0.25 s there are 110 periods of 440 Hz and 165 of 660 Hz. Both are whole numbers, so one
    // tone cancels out when measuring the other, and a larger value would mean mixed-up channels.
    EXPECT_LT(ToneAmplitude(*clip, 0, 660), 0.02);
    EXPECT_LT(ToneAmplitude(*clip, 1, 440), 0.02);
    // Kept in 16 bits, each sample the nearest step to what the decoder gave.
    EXPECT_EQ(clip->Float().size(), 0u);
    ASSERT_EQ(clip->Pcm16().size(), static_cast<std::size_t>(clip->Samples() * clip->Channels()));
  }
}

// Bytes 22 to 25 hold the page's own checksum and count as zero, so a page can be passed with its
// old checksum still in place.
std::uint32_t OggCrc(const std::uint8_t* page, std::size_t size) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<std::uint32_t>(i >= 22 && i < 26 ? 0 : page[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

TEST(AudioClipOgg, RefusesTruncatedOrDamagedFiles) {
  const Bytes ogg = ReadFixture();
  ASSERT_FALSE(ogg.empty());
  // Tries each length up to 300, where the first headers lie, then every 37th.
  for (std::size_t n = 0; n < ogg.size(); n += n < 300 ? 1 : 37) {
    EXPECT_FALSE(ReadError(Bytes(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(n)), 44100).empty())
        << n;
  }
  for (std::size_t at : {std::size_t{5}, std::size_t{40}, ogg.size() / 2, ogg.size() - 1}) {
    Bytes damaged = ogg;
    // XOR with a nonzero value changes the byte whatever it was, so no round tests an undamaged
    // file.
    damaged[at] ^= 0x5A;
    EXPECT_FALSE(ReadError(damaged, 44100).empty()) << at;
  }
  Bytes appended = ogg;
  appended.push_back('x');
  EXPECT_NE(ReadError(appended, 44100).find("truncated Ogg page"), std::string::npos);
}

// Damage inside pages whose checksums are then made right again reaches the Vorbis decoder
// itself; it may refuse the file or decode noise, but must stay in bounds (run under ASan).
TEST(AudioClipOgg, DamagedPacketsWithValidChecksumsNeverCrash) {
  const Bytes ogg = ReadFixture();
  ASSERT_FALSE(ogg.empty());
  std::vector<std::pair<std::size_t, std::size_t>> pages;  // offset, size
  // A page is 27 fixed bytes, a table whose length is in byte 26, and a body as long as the
  // table's entries add up to. Entries 255 and 10 give 27 + 2 + 265 = 294. The table is read
  // without a bounds check, which relies on the fixture being whole.
  for (std::size_t at = 0; at + 27 <= ogg.size();) {
    std::size_t size = 27 + ogg[at + 26];
    for (std::size_t s = 0; s < ogg[at + 26]; ++s) size += ogg[at + 27 + s];
    pages.emplace_back(at, size);
    at += size;
  }
  ASSERT_GE(pages.size(), 3u);
  std::mt19937 random(11);
  int decoded = 0;
  for (int round = 0; round < 300; ++round) {
    Bytes damaged = ogg;
    const auto [offset, size] = pages[random() % pages.size()];
    const std::size_t header = 27 + ogg[offset + 26];
    // A page with no body has nothing to damage, and the modulus below would be zero.
    if (size == header) continue;
    for (int k = 0; k < 4; ++k)
      damaged[offset + header + random() % (size - header)] = static_cast<std::uint8_t>(random());
    // Must come after the damage, as it covers the new body bytes. It is stored low byte first.
    const std::uint32_t crc = OggCrc(damaged.data() + offset, size);
    for (int b = 0; b < 4; ++b)
      damaged[offset + 22 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(crc >> (8 * b));
    std::string error;
    auto clip = AudioClip::FromMemory(damaged, "damaged", 44100, error);
    EXPECT_EQ(clip == nullptr, !error.empty());
    if (clip) {
      ++decoded;
      // Noise is acceptable, but NaN or infinity is not.
      for (float s : clip->CopySamples()) ASSERT_TRUE(std::isfinite(s));
    }
  }
  EXPECT_GT(decoded, 0);  // the damage did reach the decoder rather than being refused up front
}

}  // namespace
}  // namespace engine

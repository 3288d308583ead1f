#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Fixtures.hpp"

#include "tools/musicgen/Audio.hpp"
#include "tools/musicgen/AudioCheck.hpp"
#include "tools/musicgen/Generator.hpp"
#include "tools/musicgen/Recipe.hpp"
#include "tools/musicgen/WavFile.hpp"

namespace musicgen {
namespace {

using namespace fixtures;
namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under `a` has a twin under `b` with the same bytes, and the other way round.
void ExpectSameFiles(const fs::path& a, const fs::path& b) {
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(a)) {
    if (!entry.is_regular_file()) continue;
    const fs::path twin = b / fs::relative(entry.path(), a);
    ASSERT_TRUE(fs::exists(twin)) << twin;
    EXPECT_TRUE(Bytes(entry.path()) == Bytes(twin)) << twin;
    ++count;
  }
  std::size_t others = 0;
  for (const auto& entry : fs::recursive_directory_iterator(b)) others += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(count, others);
}

Samples Sine(std::size_t length, double periods, double phase) {
  Samples samples(length);
  for (std::size_t i = 0; i < length; ++i) {
    samples[i] =
        0.3 * std::sin(TWO_PI * periods * static_cast<double>(i) / static_cast<double>(length) + phase);
  }
  return samples;
}

TEST(WavFile, WritesMono16BitAndReadsItBack) {
  const fs::path path = ScratchFolder() / "deep" / "tone.wav";
  WavFile::Write(path, {-1.5, -1.0, -0.5, 0.0, 0.25, 1.0, 1.5});
  const WavFile::Contents contents = WavFile::Read(path);
  EXPECT_EQ(contents.sampleRate, 44100);
  EXPECT_EQ(contents.channels, 1);
  EXPECT_EQ(contents.samples, (std::vector<std::int16_t>{-32767, -32767, -16384, 0, 8192, 32767, 32767}));
  EXPECT_EQ(fs::file_size(path), 44u + 14u);
}

TEST(Generator, WritesEverySoundReproduciblyAndTheCheckPasses) {
  const fs::path folder = ScratchFolder();
  // Stage 2 also has a base layer mixed from two of its layers.
  Write(folder / "content" / "stage1.json", STAGE);
  Write(
      folder / "content" / "stage2.json",
      Replace(STAGE, R"("layers": {)", R"("base": {"layers": ["drums", "bass"], "gain": -12}, "layers": {)"));
  Write(folder / "content" / "menu.json", MENU);
  Write(folder / "content" / "sfx.json", SFX);
  Write(folder / "content" / "cues.json", CUES);
  std::ostringstream log;
  Generator::Run(folder / "content", folder / "first", log);
  Generator::Run(folder / "content", folder / "second", log);
  for (const std::string& layer : Recipe::StageLayers()) {
    EXPECT_NE(log.str().find("Beats/1/" + layer + ".wav"), std::string::npos) << layer;
    EXPECT_EQ(WavFile::Read(folder / "first" / "Beats" / "1" / (layer + ".wav")).samples.size(), 88200u);
  }
  for (const std::string& effect : Recipe::EffectNames())
    EXPECT_TRUE(fs::exists(folder / "first" / "SFX" / (effect + ".wav")));
  for (const std::string& cue : Recipe::CueNames())
    EXPECT_TRUE(fs::exists(folder / "first" / "BGM" / (cue + ".wav")));
  EXPECT_TRUE(fs::exists(folder / "first" / "BGM" / "BGM.wav"));
  EXPECT_FALSE(fs::exists(folder / "first" / "Beats" / "1" / "base.wav"));
  // The base layer is the two layers, 12 dB down, sample for sample.
  const auto base = WavFile::Read(folder / "first" / "Beats" / "2" / "base.wav").samples;
  const auto drums = WavFile::Read(folder / "first" / "Beats" / "2" / "drums.wav").samples;
  const auto bass = WavFile::Read(folder / "first" / "Beats" / "2" / "bass.wav").samples;
  ASSERT_EQ(base.size(), drums.size());
  for (std::size_t i = 0; i < base.size(); i += 97)
    EXPECT_NEAR(base[i], (drums[i] + bass[i]) * DbToGain(-12.0), 2.0) << i;
  ExpectSameFiles(folder / "first", folder / "second");
  std::ostringstream report;
  EXPECT_TRUE(AudioCheck::Run(folder / "first", report)) << report.str();
}

TEST(Generator, ABadRecipeStopsTheRunBeforeAnythingIsWritten) {
  const fs::path folder = ScratchFolder();
  Write(folder / "content" / "stage1.json", STAGE);
  Write(folder / "content" / "stage2.json", Replace(STAGE, R"("sound": "shaker")", R"("sound": "kazoo")"));
  Write(folder / "content" / "menu.json", MENU);
  Write(folder / "content" / "sfx.json", SFX);
  Write(folder / "content" / "cues.json", CUES);
  std::ostringstream log;
  EXPECT_THROW(Generator::Run(folder / "content", folder / "out", log), std::runtime_error);
  EXPECT_FALSE(fs::exists(folder / "out"));
  Write(folder / "content" / "notes.json", "{}");
  fs::remove(folder / "content" / "stage2.json");
  EXPECT_THROW(Generator::Run(folder / "content", folder / "out", log), std::runtime_error);
}

TEST(AudioCheck, FlagsBrokenLoopsAndUnevenStages) {
  struct Case {
    Samples a, b;
    std::string verdict;
  };
  const Case cases[] = {
      {Sine(4410, 20, 0.0), Sine(4410, 30, 1.0), ""},
      {Sine(4410, 20, 0.0), Sine(4400, 30, 1.0), "LENGTHS DIFFER"},
      {Sine(4410, 20, 0.0), Sine(4410, 30.25, 0.0), "CLICK"},  // a quarter period short: a jump at the seam
  };
  for (const Case& c : cases) {
    const fs::path folder = ScratchFolder();
    WavFile::Write(folder / "Beats" / "1" / "a.wav", c.a);
    WavFile::Write(folder / "Beats" / "1" / "b.wav", c.b);
    std::ostringstream report;
    EXPECT_EQ(AudioCheck::Run(folder, report), c.verdict.empty()) << report.str();
    if (!c.verdict.empty()) {
      EXPECT_NE(report.str().find(c.verdict), std::string::npos) << report.str();
    }
  }
}

}  // namespace
}  // namespace musicgen

/*
 * Runs the path from recipe files to encoded sounds and judges the results on disk. OggFile is
 * tested alone first, then Generator::Run turns a content folder into an output tree, and
 * AudioCheck::Run reads such a tree and reports faults in it. Sine supplies signals whose
 * behaviour at the loop seam is known in advance, and Bytes and ExpectSameFiles compare files
 * exactly. Each test works in its own scratch folder, so the recipes must be written there before
 * the generator runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Fixtures.hpp"

#include "tools/musicgen/Audio.hpp"
#include "tools/musicgen/AudioCheck.hpp"
#include "tools/musicgen/Generator.hpp"
#include "tools/musicgen/OggFile.hpp"
#include "tools/musicgen/Recipe.hpp"

namespace musicgen {
namespace {

using namespace fixtures;
namespace fs = std::filesystem;

// Binary mode keeps line-end bytes as they are. A file that cannot be opened reads as an empty
// string, so check that it exists before trusting a comparison.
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
  // Each file under the first folder has a twin by now, so equal counts mean the second folder
  // holds nothing extra.
  std::size_t others = 0;
  for (const auto& entry : fs::recursive_directory_iterator(b)) others += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(count, others);
}

// The wave has the given number of periods over the whole buffer. A whole number joins up when
// looped, at any phase; a fraction leaves a step at the seam.
Samples Sine(std::size_t length, double periods, double phase) {
  Samples samples(length);
  for (std::size_t i = 0; i < length; ++i) {
    samples[i] =
        0.3 * std::sin(TWO_PI * periods * static_cast<double>(i) / static_cast<double>(length) + phase);
  }
  return samples;
}

TEST(OggFile, EncodesMonoAndDecodesTheSameLengthCloseToTheInput) {
  // The folder "deep" does not exist yet, so writing has to create it.
  const fs::path path = ScratchFolder() / "deep" / "tone.ogg";
  Samples tone = Sine(44100, 440, 0.0);
  tone[100] = 1.5;  // out of range: clamped, not wrapped
  OggFile::Write(path, tone);
  const OggFile::Contents contents = OggFile::Read(path);
  EXPECT_EQ(contents.sampleRate, 44100);
  EXPECT_EQ(contents.channels, 1);
  ASSERT_EQ(contents.samples.size(), tone.size());
  double error = 0.0;
  // Starts well past the clamped sample 100, because lossy coding spreads that spike over its
  // neighbours. Decoded samples are on a 16-bit scale, hence the division.
  for (std::size_t i = 1000; i < tone.size(); ++i)
    error = std::max(error, std::fabs(contents.samples[i] / 32768.0 - tone[i]));
  EXPECT_LT(error, 0.02);
  // As 16-bit PCM the tone takes 88200 bytes, so the limit is 11025.
  EXPECT_LT(fs::file_size(path), tone.size() * 2 / 8);  // well under the PCM size
  OggFile::Write(path.parent_path() / "again.ogg", tone);
  EXPECT_TRUE(Bytes(path) == Bytes(path.parent_path() / "again.ogg"));  // the same bytes every time
}

TEST(Generator, WritesEverySoundReproduciblyAndTheCheckPasses) {
  const fs::path folder = ScratchFolder();
  // Stage 2 also has a base layer mixed from two of its layers.
  Write(folder / "content" / "stage1.json", STAGE);
  // The base entry goes in ahead of the first "layers" member, the song's own, and leaves the rest
  // of the recipe equal to stage 1.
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
    EXPECT_NE(log.str().find("Beats/1/" + layer + ".ogg"), std::string::npos) << layer;
    // One bar of four beats at tempo 120 lasts 2 seconds: 2 * 44100 = 88200 samples.
    EXPECT_EQ(OggFile::Read(folder / "first" / "Beats" / "1" / (layer + ".ogg")).samples.size(), 88200u);
  }
  for (const std::string& effect : Recipe::EffectNames())
    EXPECT_TRUE(fs::exists(folder / "first" / "SFX" / (effect + ".ogg")));
  for (const std::string& cue : Recipe::CueNames())
    EXPECT_TRUE(fs::exists(folder / "first" / "BGM" / (cue + ".ogg")));
  EXPECT_TRUE(fs::exists(folder / "first" / "BGM" / "BGM.ogg"));
  // Stage 1 has no "base" member, so no such file may appear.
  EXPECT_FALSE(fs::exists(folder / "first" / "Beats" / "1" / "base.ogg"));
  // The base layer is the two layers 12 dB down (to within what the lossy encoding changes).
  const auto base = OggFile::Read(folder / "first" / "Beats" / "2" / "base.ogg").samples;
  const auto drums = OggFile::Read(folder / "first" / "Beats" / "2" / "drums.ogg").samples;
  const auto bass = OggFile::Read(folder / "first" / "Beats" / "2" / "bass.ogg").samples;
  ASSERT_EQ(base.size(), drums.size());
  double error = 0.0, energy = 0.0;
  for (std::size_t i = 0; i < base.size(); ++i) {
    const double expected = (drums[i] + bass[i]) * DbToGain(-12.0);
    error += (base[i] - expected) * (base[i] - expected);
    energy += expected * expected;
  }
  EXPECT_GT(energy, 0.0);
  // Compares summed squares, so 0.05 allows an RMS deviation of about 22 percent of the expected
  // signal. The energy check above keeps silence from passing.
  EXPECT_LT(error, 0.05 * energy);
  ExpectSameFiles(folder / "first", folder / "second");
  std::ostringstream report;
  EXPECT_TRUE(AudioCheck::Run(folder / "first", report)) << report.str();
}

TEST(Generator, ABadRecipeStopsTheRunBeforeAnythingIsWritten) {
  const fs::path folder = ScratchFolder();
  Write(folder / "content" / "stage1.json", STAGE);
  // Stage 1 stays valid, so this shows that one bad recipe holds back the output of the good ones
  // too.
  Write(folder / "content" / "stage2.json", Replace(STAGE, R"("sound": "shaker")", R"("sound": "kazoo")"));
  Write(folder / "content" / "menu.json", MENU);
  Write(folder / "content" / "sfx.json", SFX);
  Write(folder / "content" / "cues.json", CUES);
  std::ostringstream log;
  EXPECT_THROW(Generator::Run(folder / "content", folder / "out", log), std::runtime_error);
  EXPECT_FALSE(fs::exists(folder / "out"));
  // The faulty stage goes before the second run, so its unknown sound can no longer be the cause
  // of the throw; a file with an unexpected name is there instead.
  Write(folder / "content" / "notes.json", "{}");
  fs::remove(folder / "content" / "stage2.json");
  EXPECT_THROW(Generator::Run(folder / "content", folder / "out", log), std::runtime_error);
}

TEST(AudioCheck, FlagsBrokenLoopsAndUnevenStages) {
  struct Case {
    Samples a, b;
    std::string verdict;
  };
  // An empty verdict means the check must pass. In the last case the wave ends near its crest and
  // restarts at 0, a step of about 0.3, while neighbouring samples differ by at most about 0.013.
  const Case cases[] = {
      {Sine(4410, 20, 0.0), Sine(4410, 30, 1.0), ""},
      {Sine(4410, 20, 0.0), Sine(4400, 30, 1.0), "LENGTHS DIFFER"},
      {Sine(4410, 20, 0.0), Sine(4410, 30.25, 0.0), "CLICK"},  // a quarter period short: a jump at the seam
  };
  for (const Case& c : cases) {
    // Called once per case, which also clears the previous case's files.
    const fs::path folder = ScratchFolder();
    OggFile::Write(folder / "Beats" / "1" / "a.ogg", c.a);
    OggFile::Write(folder / "Beats" / "1" / "b.ogg", c.b);
    std::ostringstream report;
    EXPECT_EQ(AudioCheck::Run(folder, report), c.verdict.empty()) << report.str();
    if (!c.verdict.empty()) {
      EXPECT_NE(report.str().find(c.verdict), std::string::npos) << report.str();
    }
  }
}

}  // namespace
}  // namespace musicgen

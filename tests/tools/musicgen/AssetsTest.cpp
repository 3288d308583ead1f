// The sounds committed under assets/Audio: complete, within the rules, and exactly what the
// recipes under content/music make (so nobody edits a recipe and forgets to regenerate).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "Fixtures.hpp"

#include "tools/musicgen/AudioCheck.hpp"
#include "tools/musicgen/Generator.hpp"
#include "tools/musicgen/Recipe.hpp"

namespace musicgen {
namespace {

namespace fs = std::filesystem;

const fs::path SOURCE = SCRAPBEAT_SOURCE_DIR;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CommittedSounds, EveryStageLayerEffectAndTheMenuPassTheCheck) {
  const fs::path audio = SOURCE / "assets" / "Audio";
  for (int stage = 1; stage <= 9; ++stage) {
    for (const std::string& layer : Recipe::StageLayers()) {
      EXPECT_TRUE(fs::exists(audio / "Beats" / std::to_string(stage) / (layer + ".ogg")))
          << stage << " " << layer;
    }
  }
  for (const std::string& effect : Recipe::EffectNames())
    EXPECT_TRUE(fs::exists(audio / "SFX" / (effect + ".ogg")));
  EXPECT_TRUE(fs::exists(audio / "BGM" / "BGM.ogg"));
  std::ostringstream report;
  EXPECT_TRUE(AudioCheck::Run(audio, report)) << report.str();
}

TEST(CommittedSounds, MatchWhatTheirRecipesMake) {
  const fs::path out = fixtures::ScratchFolder() / "Audio";
  std::ostringstream log;
  Generator::Run(SOURCE / "content" / "music", out, log);
  std::size_t made = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    const fs::path committed = SOURCE / "assets" / "Audio" / fs::relative(entry.path(), out);
    EXPECT_TRUE(fs::exists(committed) && Bytes(entry.path()) == Bytes(committed)) << committed;
    ++made;
  }
  // The layers and a base layer a stage, the menu music, the cues and the effects.
  EXPECT_EQ(made, 9u * (Recipe::StageLayers().size() + 1) + 1u + Recipe::CueNames().size() +
                      Recipe::EffectNames().size());
}

}  // namespace
}  // namespace musicgen

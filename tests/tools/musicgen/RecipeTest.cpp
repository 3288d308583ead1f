/*
 * Checks that recipe files load into the expected structures and that mistakes are reported
 * usefully. Each test writes a fixture text to its scratch folder and loads it through Recipe; the
 * error tests spoil one spot of a valid text, so the message can have only that cause. Errors are
 * expected as std::runtime_error with a fragment of the message, not its full wording.
 */
#include "tools/musicgen/Recipe.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "Fixtures.hpp"

namespace musicgen {
namespace {

using namespace fixtures;

TEST(Recipe, LoadsAStageSongWithTheLayersInStickerOrder) {
  const SongRecipe song = Recipe::LoadSong(Write(ScratchFolder() / "stage1.json", STAGE), true);
  // One bar of four beats at tempo 120: 4 * 60 / 120 = 2 seconds.
  EXPECT_DOUBLE_EQ(song.Seconds(), 2.0);
  ASSERT_EQ(song.layers.size(), 7u);
  for (std::size_t i = 0; i < song.layers.size(); ++i)
    EXPECT_EQ(song.layers[i].name, Recipe::StageLayers()[i]);
  EXPECT_DOUBLE_EQ(song.layers[0].level, -18.0);  // the drums' default level
  EXPECT_EQ(song.layers[0].voices[1].pattern.steps, 8);
  EXPECT_DOUBLE_EQ(song.layers[5].voices[0].bars, 0.5);
  EXPECT_TRUE(song.layers[3].voices[0].chordTones);
}

TEST(Recipe, MistakesNameTheFileAndThePlace) {
  struct Case {
    std::string from, to, message;
  };
  // Each entry swaps one piece of STAGE. For example, 0.75 bars does not fit a whole number of
  // times into the one-bar loop, and 4 bars at tempo 120 would last 8 seconds.
  const Case cases[] = {
      {R"("sound": "shaker")", R"("sound": "kazoo")",
       R"(layers.percussion.voices[0]: unknown sound "kazoo")"},
      {R"({"sound": "kick", )", R"({"sound": "kick", "params": {"pitchh": 50}, )",
       R"(layers.drums.voices[0]: sound "kick" has no setting "pitchh")"},
      {R"("pad": {"highpass")", R"("pads": {"highpass")", R"(unknown layer "pads")"},
      {R"("notes": "1 - 5 -")", R"("hits": "1 - 5 -")",
       R"(layers.bass.voices[0]: sound "subbass" plays "notes")"},
      {R"("sound": "pluck", "mode": "chord", )", R"("sound": "pluck", )",
       R"(chord tokens need "mode": "chord")"},
      {R"(["I", "V"])", R"(["I", "V9x"])", R"(song: bad chord "V9x")"},
      {R"("notes": "3 - 5 - 4 - 2 -")", R"("notes": "3 - 5 - 4 - 2 x")",
       R"(layers.lead.voices[0]: bad note "x")"},
      {R"("bars": 1,)", R"("bars": 4,)", "a stage loop must last at most"},
      {R"("bars": 0.5}]},)", R"("bars": 0.75}]},)", R"("bars" must divide the loop)"},
      {R"("tempo": 120)", R"("tempo": 140)", R"("tempo" must be between 90 and 128)"},
      {R"("seed": 5)", R"("seeds": 5)", R"(unknown member "seeds")"},
      {R"("seed": 5,)", R"("seed": 5,,)", "parse error"},
  };
  const auto folder = ScratchFolder();
  for (const Case& c : cases) {
    const auto path = Write(folder / "stage1.json", Replace(STAGE, c.from, c.to));
    try {
      Recipe::LoadSong(path, true);
      // Reached only when the faulty recipe loads without an error.
      ADD_FAILURE() << "accepted: " << c.to;
    } catch (const std::runtime_error& error) {
      // Harmony and Pattern throw std::invalid_argument, which is not a runtime_error, so the
      // loader has to convert it and add the file and place; otherwise it would escape this
      // handler and fail the test.
      const std::string message = error.what();
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
}

TEST(Recipe, EffectsMustBeTheGamesSixAndPitchedWhereNeeded) {
  const auto folder = ScratchFolder();
  // The unaltered text must load first, or the rejections below would prove nothing.
  EXPECT_EQ(Recipe::LoadSfx(Write(folder / "sfx.json", SFX)).effects.size(), 6u);
  // The last entry leaves a letter without an octave, which NoteNumber refuses.
  const std::pair<std::string, std::string> mistakes[] = {
      {Replace(SFX, R"("Decline")", R"("Refuse")"), R"(unknown effect "Refuse")"},
      {Replace(SFX, R"({"sound": "shaker"})", R"({"sound": "shaker", "note": "C4"})"), "takes no \"note\""},
      {Replace(SFX, R"({"sound": "bell", "note": "C6"})", R"({"sound": "bell"})"), "needs a \"note\""},
      {Replace(SFX, R"("note": "E4")", R"("note": "E")"), R"(bad note name "E")"},
  };
  for (const auto& [text, message] : mistakes) {
    try {
      Recipe::LoadSfx(Write(folder / "sfx.json", text));
      ADD_FAILURE() << "accepted: " << message;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace musicgen

/*
 * Holds recipe texts as raw JSON strings and the helpers that turn them into files on disk for a
 * test to work on. A test takes its folder from ScratchFolder, optionally alters a recipe with
 * Replace, and stores the text with Write, which hands back the path. The recipes are never
 * changed in place, because Replace works on its own copy. Everything is inline, so several test
 * sources of one program can include it.
 */
#pragma once
// Small recipes for the generator's tests, and a scratch folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace musicgen::fixtures {

// A stage song with every layer and most features: holds, strums, voicing tokens, glides, echoes,
// room, repeated short patterns.
inline const char* STAGE = R"({
  "tempo": 120, "key": "C", "bars": 1, "seed": 5, "chords": ["I", "V"],
  "layers": {
    "drums": {"voices": [{"sound": "kick", "hits": "x...x...|x...x..."}, {"sound": "hat", "hits": "..x...x.", "bars": 1}]},
    "percussion": {"voices": [{"sound": "shaker", "hits": "xoxo", "bars": 0.5}]},
    "bass": {"voices": [{"sound": "subbass", "mode": "chord", "center": 43, "notes": "1 - 5 -"}]},
    "chords": {"voices": [{"sound": "pluck", "mode": "chord", "notes": "c - u -", "strum": 0.01, "reverb": 0.3}]},
    "lead": {"voices": [{"sound": "whistle", "notes": "3 - 5 - 4 - 2 -", "glide": 0.03, "delay": 0.3}],
             "delay": {"beats": 0.75}},
    "arpeggio": {"voices": [{"sound": "marimba", "mode": "chord", "center": 72, "notes": "v1 v2 v3 v2", "bars": 0.5}]},
    "pad": {"highpass": 120, "voices": [{"sound": "pad", "mode": "chord", "notes": "c c", "reverb": 0.5}]}
  }
})";

// A song with a single layer and voice; unlike STAGE it sets a loudness and a layer level, and
// gives no key or seed.
inline const char* MENU = R"({"tempo": 90, "bars": 1, "chords": ["I"], "loudness": -20,
  "layers": {"keys": {"level": -20, "voices": [{"sound": "epiano", "mode": "chord", "notes": "c", "reverb": 0.4}]}}})";

inline const char* SFX = R"({"effects": {
  "Accept": {"length": 0.3, "notes": [{"sound": "bell", "note": "C6"}]},
  "Decline": {"length": 0.3, "notes": [{"sound": "marimba", "note": "E4"}]},
  "Win": {"length": 0.5, "notes": [{"sound": "glock", "note": "C5"}, {"sound": "glock", "note": "G5", "at": 0.1}]},
  "Lose": {"length": 0.5, "notes": [{"sound": "flute", "note": "A4", "length": 0.2}]},
  "Drag": {"length": 0.2, "notes": [{"sound": "pop", "note": "G5", "from": "C5"}]},
  "DragComplete": {"length": 0.3, "notes": [{"sound": "shaker"}, {"sound": "pop", "note": "C5", "reverb": 0.3}]}
}})";
inline const char* CUES = R"({"effects": {
  "Jingle": {"length": 0.5, "notes": [{"sound": "marimba", "note": "C5"}, {"sound": "marimba", "note": "G5", "at": 0.1}]},
  "Fanfare": {"length": 0.6, "notes": [{"sound": "piano", "note": "C4"}, {"sound": "bell", "note": "C6", "at": 0.2}]}
}})";

// An empty folder named after the running test and this test program, so that runs from other
// build folders at the same time keep to their own.
inline std::filesystem::path ScratchFolder() {
  // Null outside a running test, so the folder can only be asked for from within a test or its
  // fixture.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The link resolves to the running executable's full path, so equal program names in two build
  // folders still hash differently. It needs Linux's /proc.
  const auto program = std::hash<std::string>{}(std::filesystem::read_symlink("/proc/self/exe").string());
  const auto folder = std::filesystem::path(::testing::TempDir()) / ("musicgen-" + std::to_string(program)) /
                      (std::string(test->test_suite_name()) + "." + test->name());
  // Clears what an earlier run left behind. A second call in the same test also deletes everything
  // written since the first, so keep the returned path instead of calling again.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Creates missing parent folders and overwrites an existing file. The temporary stream closes at
// the end of its statement, so the text is flushed before the path is returned.
inline std::filesystem::path Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
  return path;
}

// Changes the first match only: replacing "bars": 1 in STAGE alters the song's bar count and
// leaves the hat voice's later "bars": 1 alone.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  // A missing `from` fails the test but does not stop it, and the text comes back unchanged.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace musicgen::fixtures

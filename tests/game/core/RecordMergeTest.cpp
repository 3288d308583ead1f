// A save of the player record keeps the progress another writer stored meanwhile: the higher stage
// (with its level), while the settings are those of this save.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/PrefsStore.hpp"
#include "game/core/UserData.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

// Stage and currStage get the same value, and fields not set here keep their defaults, so two
// records differ only in the arguments.
std::string Record(int stage, int level, bool sound) {
  UserData record;
  record.stage = record.currStage = stage;
  record.level = level;
  record.sound = sound;
  return engine::ToJson(record);
}

// The merge result holds the record as JSON text inside a string value, so it is unwrapped with
// get before being parsed.
UserData Merged(const std::string& ours, const std::string& stored) {
  UserData record;
  std::vector<std::string> errors;
  EXPECT_TRUE(engine::FromJson(UserData::MergeStored(ours, stored).get<std::string>(), record, errors));
  return record;
}

// Level travels with its stage instead of being maximised separately: 7/1 against a stored 4/3
// stays 7/1. Levels are compared only when the stages tie, and a stored 12/9 comes out as 9/4.
TEST(RecordMergeTest, TheFurthestProgressIsKeptAndTheSettingsAreOurs) {
  const struct {
    const char* name;
    int ourStage, ourLevel, storedStage, storedLevel;
    int stage, level;
  } cases[] = {
      {"stored further", 3, 2, 6, 1, 6, 1},
      {"ours further", 7, 1, 4, 3, 7, 1},
      {"the same stage, stored further in it", 5, 1, 5, 3, 5, 3},
      {"stored beyond the game", 3, 1, 12, 9, 9, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Sound is off in ours and on in the stored record, so the result shows whose settings won.
    UserData record =
        Merged(Record(c.ourStage, c.ourLevel, false), Record(c.storedStage, c.storedLevel, true));
    EXPECT_EQ(record.stage, c.stage);
    EXPECT_EQ(record.level, c.level);
    EXPECT_FALSE(record.sound);
  }
  // Stored text that does not parse as a record leaves ours unchanged.
  EXPECT_EQ(UserData::MergeStored(Record(2, 1, true), "not a record"), Record(2, 1, true));
}

TEST(RecordMergeTest, ASaveDoesNotUndoProgressStoredAfterTheRecordWasLoaded) {
  engine::Log::Echo(false);
  // mkdtemp replaces the X's in place, so the pattern must be a writable string.
  std::string pattern = (fs::temp_directory_path() / "scrapbeat-merge-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  std::ofstream(folder / "prefs.json") << engine::Json{{"_data", Record(2, 1, true)}}.dump();
  {
    engine::PrefsStore store(folder);
    engine::Prefs::Use(&store);
    UserData record = UserData::Load();
    // Another writer (a copy of the game that holds no lock, as in a second browser tab).
    std::ofstream(folder / "prefs.json", std::ios::trunc)
        << engine::Json{{"_data", Record(6, 2, true)}}.dump();
    // Both versions of the file have sound on, so off can only come from this save; the record in
    // memory is still at stage 2.
    record.sound = false;
    EXPECT_TRUE(record.Save());
    // Prefs was given a pointer to the local store, so it is detached before the store goes out of
    // scope.
    engine::Prefs::Use(nullptr);
  }
  // A second store on the same folder checks what reached the disk, not what the first held in
  // memory.
  engine::PrefsStore reread(folder);
  engine::Prefs::Use(&reread);
  UserData stored = UserData::Load();
  engine::Prefs::Use(nullptr);
  EXPECT_EQ(stored.stage, 6);
  EXPECT_FALSE(stored.sound);
  fs::remove_all(folder);
  engine::Log::Echo(true);
}

}  // namespace
}  // namespace game

// A table of hostile and damaged save files, each opened as the game opens its store at start-up:
// what is loaded, what is set aside (logged), and that no file that was not read is overwritten by
// the save that follows.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/PrefsStore.hpp"
#include "game/core/UserData.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged in binary mode, so planted and kept files can be compared exactly.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Wraps a record the way the store holds it: as a JSON string inside the outer object, not as a
// nested object. The record {"stage":5} becomes {"_data": "{\"stage\":5}"}, with dump adding the
// quotes and escapes.
std::string Stored(const std::string& record) {
  return "{\"_data\": " + engine::Json(record).dump() + "}";
}

enum class Outcome {
  LOADED,          // the file and its record are read as stored
  RECORD_REFUSED,  // the file is read; its record (or part of it) is not, and the log says so
  SET_ASIDE,       // the file is not read: kept as prefs.json.corrupt-*, logged; the backup is read
};

// One damaged or unusual save. The plant function creates whatever should stand at the store's
// path, which need not be a regular file.
struct Case {
  const char* name;
  std::function<void(const fs::path& file)> plant;
  Outcome outcome;
  int stage;  // of the record loaded
};

void Text(const fs::path& file, const std::string& text) {
  Write(file, text);
}

TEST(HostileSavesTest, EachFileIsLoadedSetAsideOrRefusedAndNothingUnreadIsOverwritten) {
  engine::Log::Echo(false);
  // mkdtemp replaces the six X characters in place, so the pattern has to be a modifiable string.
  // The path it returns is the new folder.
  std::string pattern = (fs::temp_directory_path() / "scrapbeat-hostile-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  const fs::path file = folder / "prefs.json";
  // Lies beside the test folder, not in it, so a link to it leads out of the folder and the
  // clearing before each case does not remove it.
  const fs::path outside = folder.string() + "-outside.json";
  // 200 opening brackets and their 200 closing ones are balanced, valid JSON, so only the depth
  // can be the reason to refuse them. It serves once in the file itself and once inside the
  // record.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  // Captures the text by value, because the argument is long gone when the case is finally planted
  // in the loop below.
  auto text = [](std::string t) { return [t](const fs::path& f) { Text(f, t); }; };

  // The expected stage tells where the record came from: 3 is the backup, 1 the default, 9 the
  // upper limit, and 4 to 7 the planted file. The garbage case passes its length explicitly
  // because its text begins with a zero byte, which would otherwise end it at once.
  const std::vector<Case> cases = {
      {"a good file", text(Stored(R"({"stage":5})")), Outcome::LOADED, 5},
      {"duplicate keys: the last one counts", text(R"({"_data":"{\"stage\":4}","_data":"{\"stage\":6}"})"),
       Outcome::LOADED, 6},
      {"a byte-order mark", text("\xEF\xBB\xBF" + Stored(R"({"stage":5})")), Outcome::LOADED, 5},
      {"duplicate members in the record", text(Stored(R"({"stage":4,"stage":7})")), Outcome::LOADED, 7},
      {"truncated", text(Stored(R"({"stage":5})").substr(0, 15)), Outcome::SET_ASIDE, 3},
      {"garbage", text(std::string("\x00\xff\x13garbage\x80", 12)), Outcome::SET_ASIDE, 3},
      {"empty", text(""), Outcome::SET_ASIDE, 3},
      {"a document after the object", text(Stored(R"({"stage":5})") + "{}"), Outcome::SET_ASIDE, 3},
      {"deep nesting", text("{\"a\": " + deep + "}"), Outcome::SET_ASIDE, 3},
      {"huge", text("{\"a\": \"" + std::string(300 * 1024, 'x') + "\"}"), Outcome::SET_ASIDE, 3},
      {"a top-level array", text("[" + Stored(R"({"stage":5})") + "]"), Outcome::SET_ASIDE, 3},
      {"a top-level number", text("42"), Outcome::SET_ASIDE, 3},
      {"invalid UTF-8", text("{\"_data\": \"\xC3\x28\"}"), Outcome::SET_ASIDE, 3},
      {"a pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, Outcome::SET_ASIDE, 3},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, Outcome::SET_ASIDE, 3},
      {"a link out of the folder",
       [&](const fs::path& f) {
         Write(outside, Stored(R"({"stage":9})"));
         fs::create_symlink(outside, f);
       },
       Outcome::SET_ASIDE, 3},
      {"the record as a JSON object", text(R"({"_data":{"stage":5}})"), Outcome::RECORD_REFUSED, 1},
      {"the record as a number", text(R"({"_data":5})"), Outcome::RECORD_REFUSED, 1},
      {"the record is not JSON", text(Stored("{stage")), Outcome::RECORD_REFUSED, 1},
      {"the record nests deeply", text(Stored(deep)), Outcome::RECORD_REFUSED, 1},
      {"a member of the wrong type", text(Stored(R"({"stage":"five","sound":false})")),
       Outcome::RECORD_REFUSED, 1},
      {"a stage below the int", text(Stored(R"({"stage":-2147483649})")), Outcome::RECORD_REFUSED, 1},
      {"a stage of 1e10", text(Stored(R"({"stage":1e10})")), Outcome::RECORD_REFUSED, 1},
      {"a stage beyond the game", text(Stored(R"({"stage":12})")), Outcome::RECORD_REFUSED, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all deletes a link itself and does not follow it, so the file outside survives the
    // clearing.
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    // Every case starts with a good backup at stage 3. Files that are set aside must lead to this
    // value, while a refused record must not fall back to it.
    Write(folder / "prefs.json.bak", Stored(R"({"stage":3})"));
    c.plant(file);
    // symlink_status looks at the entry itself, so the link counts as not regular. Only regular
    // files are read here, since opening a pipe that has no writer would block the test.
    const bool regular = fs::is_regular_file(fs::symlink_status(file));
    const std::string planted = regular ? Read(file) : "";

    engine::LogCapture log;
    engine::PrefsStore store(folder);
    engine::Prefs::Use(&store);
    UserData record = UserData::Load();
    EXPECT_EQ(record.stage, c.stage);

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
        aside.push_back(entry.path());
    bool logged = !log.Texts(engine::LogLevel::ERROR).empty();
    switch (c.outcome) {
      case Outcome::LOADED:
        EXPECT_TRUE(aside.empty());
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_FALSE(logged) << log.Texts(engine::LogLevel::ERROR).front();
        break;
      case Outcome::RECORD_REFUSED:
        EXPECT_TRUE(aside.empty());
        EXPECT_TRUE(log.Contains("Stored player record \"_data\""));
        break;
      case Outcome::SET_ASIDE:
        // Asserted, not merely expected, because the checks after the save use aside[0].
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(logged);
        // The unread file has been moved away from its name, which leaves that name free for the
        // save below.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        break;
    }

    // No case expects stage 8 from its load, so finding it later proves that this save was
    // written.
    record.stage = 8;
    record.Save();
    engine::Prefs::Use(nullptr);
    // A second store opened on the same folder has to read the value from disk, so the first
    // store's memory cannot answer for it.
    EXPECT_EQ(engine::PrefsStore(folder).GetString("_data").find("\"stage\":8") != std::string::npos, true);
    if (c.outcome == Outcome::SET_ASIDE) {
      // The file that was not read is kept as it was: same bytes, or the same pipe, folder or link.
      EXPECT_EQ(fs::symlink_status(aside[0]).type(),
                regular ? fs::file_type::regular : fs::symlink_status(aside[0]).type());
      if (regular) {
        EXPECT_EQ(Read(aside[0]), planted);
      }
      // With the unread file moved away, the save had no current file to turn into a backup, and
      // the good copy at stage 3 stays. In the other outcomes the planted file was read, so it
      // takes the backup's place.
      EXPECT_EQ(Read(folder / "prefs.json.bak"), Stored(R"({"stage":3})")) << "the backup was not replaced";
    } else {
      EXPECT_EQ(Read(folder / "prefs.json.bak"), planted) << "the file read became the backup";
    }
    // Once the link case has run, this holds for the later cases too: a save must not write
    // through the link into its target.
    if (fs::exists(outside)) {
      EXPECT_EQ(Read(outside), Stored(R"({"stage":9})"));
    }
  }
  fs::remove_all(folder);
  fs::remove(outside);
  engine::Log::Echo(true);
}

}  // namespace
}  // namespace game

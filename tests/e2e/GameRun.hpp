#pragma once
// Runs the real binary headless with a script on a data folder of its own and reads its dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace e2e {

struct Outcome {
  int code = -1;
  Json dump;
  std::string output;
  bool LogHas(const std::string& fragment) const {
    for (const auto& line : dump["log"])
      if (line.get<std::string>().find(fragment) != std::string::npos) return true;
    return false;
  }
  std::size_t LogCount(const std::string& fragment) const {
    std::size_t n = 0;
    for (const auto& line : dump["log"]) n += line.get<std::string>().find(fragment) != std::string::npos;
    return n;
  }
};

class GameE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test's name carries a slash: one folder for each case all the same.
    std::string name = info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    data_ = fs::temp_directory_path() / ("scrapbeat-e2e-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_);
  }
  // KEEP_E2E=1 in the environment keeps the data folder (script, dump, pictures) for a look.
  void TearDown() override {
    if (!::getenv("KEEP_E2E")) fs::remove_all(data_);
  }

  // Runs a script (lines joined with newlines) on the data folder of this test; the dump ends it.
  Outcome Play(const std::string& script, const std::string& extra = "") {
    fs::path file = data_ / "script.txt";
    fs::path dump = data_ / "dump.json";
    fs::path out = data_ / "output.txt";
    fs::remove(dump);
    std::ofstream(file) << script << "\n";
    std::string command = prefix_ + std::string(SCRAPBEAT_BIN) + " --headless --assets " + assets_ +
                          " --data-dir " + data_.string() + " --script " + file.string() + " --dump " +
                          dump.string() + " --debug " + extra + " > " + out.string() + " 2>&1";
    Outcome run;
    int status = std::system(command.c_str());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    if (fs::exists(dump)) run.dump = Json::parse(std::ifstream(dump));
    return run;
  }

  Json StoredRecord() {
    std::ifstream in(data_ / "prefs.json");
    if (!in) return nullptr;
    Json prefs = Json::parse(in);
    return prefs.contains("_data") ? Json::parse(prefs["_data"].get<std::string>()) : Json(nullptr);
  }

  // Starts the next run from a stored record: stage and level to play, every tutorial done but the
  // ones named.
  void StoreRecord(int stage, int level, bool tutorialDrawing = false, bool tutorialFilling = false) {
    Json record = {{"sound", true},
                   {"vibrate", true},
                   {"BGM", true},
                   {"stage", stage},
                   {"level", level},
                   {"currStage", stage},
                   {"tutorialControl", false},
                   {"tutorialMatching", false},
                   {"tutorialDrawing", tutorialDrawing},
                   {"tutorialFilling", tutorialFilling}};
    std::ofstream(data_ / "prefs.json") << Json{{"_data", record.dump()}}.dump();
  }

  // The asset folder linked entry by entry into `to`, without the template of `missingLevel` ("1-2")
  // and of the screen `missingScreen` ("Pause") when they are named: a test can then leave out or
  // replace a file without touching the real ones.
  static fs::path LinkAssets(const fs::path& to, const std::string& missingLevel = "",
                             const std::string& missingScreen = "") {
    fs::path prefabs = fs::path(SCRAPBEAT_ASSETS) / "Prefabs";
    fs::create_directories(to / "Prefabs" / "Stage");
    fs::create_directories(to / "Prefabs" / "UI");
    for (const auto& entry : fs::directory_iterator(SCRAPBEAT_ASSETS))
      if (entry.path().filename() != "Prefabs")
        fs::create_symlink(entry.path(), to / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(prefabs))
      if (entry.path().filename() != "Stage" && entry.path().filename() != "UI")
        fs::create_symlink(entry.path(), to / "Prefabs" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(prefabs / "Stage"))
      if (entry.path().filename() != "LevelController " + missingLevel + ".json")
        fs::create_symlink(entry.path(), to / "Prefabs" / "Stage" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(prefabs / "UI"))
      if (entry.path().filename() != missingScreen + ".json")
        fs::create_symlink(entry.path(), to / "Prefabs" / "UI" / entry.path().filename());
    return to;
  }

  Json Read(const std::string& name) const { return Json::parse(std::ifstream(data_ / name)); }
  std::string At(const std::string& name) const { return (data_ / name).string(); }

  fs::path data_;
  std::string assets_ = SCRAPBEAT_ASSETS;
  std::string prefix_;  // put before the command (taskset, say)
};

// Waits for the menu, then for the first level to be playable.
inline const char* START = "until MENU 30\nclick play\nuntil INGAME 20\n";

}  // namespace e2e

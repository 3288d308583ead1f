// Saves as the player meets them: a second copy of the game on the same data folder (its settings
// and its album), a start that changes nothing and a save that fails.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "GameRun.hpp"

namespace e2e {
namespace {

class SavesE2E : public GameE2E {
 protected:
  std::string Bytes(const std::string& name) const {
    std::ifstream in(data_ / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

const char* TOGGLE_SOUND =
    "until MENU 30\nclick setting\nuntil SETTINGS 5\nclick sound\nclick accept\nuntil MENU 5";

TEST_F(SavesE2E, ASecondCopyOnTheFolderSavesNothingAndSaysSo) {
  StoreRecord(5, 1);
  const std::string stored = Bytes("prefs.json");
  std::ofstream(data_ / "first.txt") << "until MENU 30\nwait 1000\n";
  // The first copy runs until it has loaded the store and the highest stage, then is held still
  // (it keeps the folder) while the second copy runs.
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  pid_t first = ::fork();
  if (first == 0) {
    ::dup2(err[1], 2);
    ::close(err[0]);
    ::execl(SCRAPBEAT_BIN, SCRAPBEAT_BIN, "--headless", "--debug", "--assets", SCRAPBEAT_ASSETS, "--data-dir",
            data_.c_str(), "--script", At("first.txt").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(err[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t got;
       output.find("LoadStage:") == std::string::npos && (got = ::read(err[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<std::size_t>(got));
  ASSERT_NE(output.find("LoadStage:"), std::string::npos) << output;
  ::kill(first, SIGSTOP);

  Outcome second = Play(TOGGLE_SOUND);
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  ::close(err[0]);
  EXPECT_EQ(second.code, 0) << second.output;
  EXPECT_TRUE(second.LogHas("another copy of the game is using the data folder"));
  EXPECT_TRUE(second.LogHas("saving is off for this run"));
  bool told = false;
  for (const auto& text : second.dump["texts"]) told |= text == "Your progress could not be saved.";
  EXPECT_TRUE(told) << second.dump["texts"];
  EXPECT_EQ(Bytes("prefs.json"), stored) << "the second copy wrote the folder";

  // With the first copy gone the next one saves again, on top of the progress stored.
  Outcome next = Play(TOGGLE_SOUND);
  EXPECT_FALSE(next.LogHas("another copy"));
  EXPECT_EQ(StoredRecord()["stage"], 5);
  EXPECT_EQ(StoredRecord()["sound"], false);
}

// A record as the game writes it, members in its own order.
std::string Record(bool settingsOn) {
  const std::string on = settingsOn ? "true" : "false";
  return R"({"sound":)" + on + R"(,"vibrate":)" + on + R"(,"BGM":)" + on +
         R"(,"stage":3,"level":1,"currStage":3,"tutorialControl":false,"tutorialMatching":false,)"
         R"("tutorialDrawing":false,"tutorialFilling":false})";
}

TEST_F(SavesE2E, ASecondCopyKeepsNoAlbumPageAndLeavesTheFirstCopysPageInFlight) {
  StoreRecord(1, 1);
  // The first copy (this test) holds the folder, and its next album page is half written: the
  // picture is there, the record not yet.
  fs::create_directories(data_ / "album");
  std::ofstream(data_ / "album" / "page-1-2-7.png") << "the first copy's picture";
  const int lock = ::open((data_ / "prefs.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  Outcome second = Play(std::string(START) + "finish\nwait 1");
  ::close(lock);
  EXPECT_EQ(second.code, 0) << second.output;
  EXPECT_TRUE(second.LogHas("another copy of the game is using the data folder; page 1-1 is not kept"));
  EXPECT_TRUE(fs::exists(data_ / "album" / "page-1-2-7.png"));
  EXPECT_FALSE(fs::exists(data_ / "album" / "page-1-1.json"));
}

TEST_F(SavesE2E, AStartThatChangesNothingWritesNothing) {
  std::ofstream(data_ / "prefs.json") << nlohmann::ordered_json{{"_data", Record(false)}}.dump() << "\n";
  const std::string stored = Bytes("prefs.json");
  Outcome run = Play("until MENU 30\nwait 1");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(Bytes("prefs.json"), stored);
  EXPECT_FALSE(fs::exists(data_ / "prefs.json.bak")) << "a save replaced the backup";
}

TEST_F(SavesE2E, AFailedSaveIsToldOnceAndTheNoticeCanBeDismissed) {
  // The stored file is at the size limit: turning a setting off ("true" becomes "false") makes the
  // next save one byte too large, and the one after two.
  nlohmann::ordered_json prefs = {{"_data", Record(true)}};
  for (const char* key : {"pad0", "pad1", "pad2", "pad3"}) prefs[key] = std::string(60000, 'p');
  prefs["pad4"] = "";
  prefs["pad4"] = std::string(256 * 1024 - prefs.dump().size() - 1, 'p');
  std::ofstream(data_ / "prefs.json") << prefs.dump() << "\n";
  ASSERT_EQ(fs::file_size(data_ / "prefs.json"), 256u * 1024);
  Outcome run =
      Play(std::string(TOGGLE_SOUND) + "\ndump " + At("told.json") +
           "\nclick dismiss\nclick setting\nuntil SETTINGS 5\nclick music\nclick accept\nuntil MENU 5");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_GE(run.LogCount("Prefs: not saving"), 2u);
  auto tells = [](const Json& dump) {
    for (const auto& text : dump["texts"])
      if (text == "Your progress could not be saved.") return true;
    return false;
  };
  EXPECT_TRUE(tells(Read("told.json")));
  EXPECT_FALSE(tells(run.dump)) << "dismissed, and not told again while saves keep failing";
}

}  // namespace
}  // namespace e2e

// A screen whose template cannot be loaded: the game, on a copy of its assets without that one
// template, reaches the screen, says in plain words what is missing, and the screen's way on works.
#include "GameRun.hpp"

namespace e2e {
namespace {

struct Screen {
  const char* name;          // the template left out
  int stage, level;          // the stored record the run starts from (0: a fresh data folder)
  const char* reach;         // the script that brings the screen up
  const char* message;       // what it then shows (empty: a screen without words)
  const char* wayOn;         // the script that leaves it
  const char* after;         // the state it leads to
  const char* variant = "";  // what sets the case apart from another of the same screen
};

const Screen SCREENS[] = {
    {"Loading", 0, 0, "wait 0.1", "LOADING", "until MENU 30", "MENU"},
    {"Menu", 0, 0, "until MENU 30", "The menu could not be loaded.", "click play\nuntil INGAME 20", "INGAME"},
    {"Gameplay", 0, 0, START, "The game's controls could not be loaded.",
     "click pause\nuntil PAUSE 5\nclick home\nuntil MENU 10", "MENU"},
    {"Pause", 0, 0, "until MENU 30\nclick play\nuntil INGAME 20\nclick pause\nuntil PAUSE 5",
     "The pause screen could not be loaded.", "click resume\nuntil INGAME 5", "INGAME"},
    {"Settings", 0, 0, "until MENU 30\nclick setting\nuntil SETTINGS 5",
     "The settings screen could not be loaded.", "click music\nclick accept\nuntil MENU 5", "MENU"},
    {"Result", 1, 1, "until MENU 30\nclick play\nuntil INGAME 20\nfinish",
     "The result screen could not be loaded.", "click nextStage0\nuntil INGAME 20", "INGAME"},
    // Every sticker well away from its spot: a page of about 28 %, whose result would offer a retry.
    {"Result", 2, 1,
     "ad ready\nuntil MENU 30\nclick play\nuntil INGAME 20\nwait 1\nclick matchingButton2\nwait 0.6\n"
     "place 0 -0.15 3.7\nplace 1 0.4 -1.7\nplace 2 0.85 3.7\nplace 3 -2.7 -4.9\nuntil RESULT 10\nwait 1",
     "The result screen could not be loaded.", "click nextStage1\nuntil INGAME 20", "INGAME", "OfALowPage"},
    {"FinalResult", 1, 1,
     "ad unready\nuntil MENU 30\nclick play\nuntil INGAME 20\n"
     "finish\nclick nextStage0\nuntil INGAME 20\nfinish\nclick nextStage0\nuntil INGAME 20\n"
     "finish\nclick nextStage0\nuntil FINALRESULT 10",
     "The end of the stage could not be shown.", "click nextStage0\nuntil INGAME 20", "INGAME"},
    {"StageSelect", 0, 0, "until MENU 30\nclick stageSelect\nuntil STAGESELECT 5",
     "The stage select could not be loaded.", "click mainMenu\nuntil MENU 5", "MENU"},
    {"StageButton", 0, 0, "until MENU 30\nclick stageSelect\nuntil STAGESELECT 5", "",
     "click playGame\nuntil INGAME 20", "INGAME"},
    {"Leave", 0, 0, "until MENU 30\nkey back\nuntil LEAVE 5", "The leave screen could not be loaded.",
     "click cancel\nuntil MENU 5", "MENU"},
    {"Album", 0, 0, "until MENU 30\nclick album\nuntil ALBUM 5", "The album could not be loaded.",
     "click back\nuntil MENU 5", "MENU"},
    {"Transition", 0, 0, START, "", "click pause\nuntil PAUSE 5\nclick home\nuntil MENU 10", "MENU"},
};

void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.name << screen.variant;
}

class PlainScreensE2E : public GameE2E, public ::testing::WithParamInterface<Screen> {};

TEST_P(PlainScreensE2E, AScreenWithoutItsTemplateSaysSoAndLeadsOn) {
  const Screen& screen = GetParam();
  fs::path assets = LinkAssets(data_ / "assets", "", screen.name);
  if (screen.stage > 0) StoreRecord(screen.stage, screen.level);
  Outcome run = Play(std::string(screen.reach) + "\ndump " + At("reached.json") + "\n" + screen.wayOn,
                     "--assets " + assets.string());
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(
      run.LogHas("the screen template 'Prefabs/UI/" + std::string(screen.name) + "' could not be loaded"));
  const Json reached = Read("reached.json");
  if (*screen.message) {
    bool shown = false;
    for (const auto& text : reached["texts"]) shown = shown || text == screen.message;
    EXPECT_TRUE(shown) << reached["texts"].dump();
  }
  EXPECT_EQ(run.dump["uiState"], screen.after);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlainScreensE2E, ::testing::ValuesIn(SCREENS),
                         [](const auto& row) { return std::string(row.param.name) + row.param.variant; });

// A careless player (taps, double taps, back keys, the background mid-drag) over a game whose
// every screen is plain: the invariants hold and pages still get their results.
TEST_F(GameE2E, ACarelessPlayerOnPlainScreensBreaksNothing) {
  fs::path assets = LinkAssets(data_ / "assets");
  for (const char* screen : {"Loading", "Menu", "Gameplay", "Pause", "Settings", "Result", "FinalResult",
                             "StageSelect", "Leave", "Album", "Transition"})
    fs::remove(assets / "Prefabs" / "UI" / (std::string(screen) + ".json"));
  Outcome run = Play("", "--assets " + assets.string() + " --monkey 3000 --seed 43");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_GT(run.dump["results"].get<int>(), 0);
}

// The plain settings screen's switches are the settings: a stored choice applies at the start and a
// switched one is saved.
TEST_F(GameE2E, PlainSettingsSwitchesApplyAndSaveTheChoice) {
  fs::path assets = LinkAssets(data_ / "assets", "", "Settings");
  Outcome first =
      Play("until MENU 30\nclick setting\nuntil SETTINGS 5\nclick music\nclick accept\nuntil MENU 5",
           "--assets " + assets.string());
  ASSERT_EQ(first.code, 0) << first.output;
  EXPECT_EQ(StoredRecord()["BGM"], false);
  Outcome second = Play("until MENU 30\nlisten 1", "--assets " + assets.string());
  ASSERT_EQ(second.code, 0) << second.output;
  ASSERT_FALSE(second.dump["sound"].empty());
  EXPECT_LT(second.dump["sound"][0]["rmsDb"].get<double>(), -80.0) << "the menu's music stays off";
}

}  // namespace
}  // namespace e2e

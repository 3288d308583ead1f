// Careless and interrupted input, played through the harness: doubled presses, the back key
// pressed twice, pauses and trips to the background in the middle of a gesture, a broken asset
// folder, and the seeded random player.
#include <algorithm>
#include <vector>

#include "GameRun.hpp"

namespace e2e {
namespace {

const char* NEXT_LEVEL = "finish\nwait 0.6\nclick nextStage0\nuntil INGAME 20\n";

std::string Tap(const Json& dump, const std::string& widget) {
  const Json& at = dump["widgets"][widget];
  return "tap " + std::to_string(at[0].get<double>()) + " " + std::to_string(at[1].get<double>()) + "\n";
}

class InputE2E : public GameE2E {
 protected:
  // A record with every tutorial done, at stage 1, and music as given.
  void StoreSettledRecord(int stage, bool music) {
    Json record = {{"sound", true},
                   {"vibrate", true},
                   {"BGM", music},
                   {"stage", stage},
                   {"level", 1},
                   {"currStage", stage},
                   {"tutorialControl", false},
                   {"tutorialMatching", false},
                   {"tutorialDrawing", false},
                   {"tutorialFilling", false}};
    std::ofstream(data_ / "prefs.json") << Json{{"_data", record.dump()}}.dump();
  }
};

// A second press of the way on from a result, whether the back key or the button tapped again,
// and whether 0.05 s or 0.75 s later, is ignored: exactly the next level comes, and it can be
// played.
TEST_F(InputE2E, TheWayOnFromAResultRunsOnce) {
  StoreSettledRecord(1, true);
  struct Case {
    std::string first, second, gap;
  };
  std::vector<Case> cases = {{"key back\n", "key back\n", "0.05"}, {"key back\n", "key back\n", "0.75"}};
  Outcome probe = Play(std::string(START) + "finish\nwait 0.6");
  ASSERT_EQ(probe.code, 0) << probe.output;
  if (probe.dump.contains("widgets"))
    cases.push_back({"click nextStage0\n", Tap(probe.dump, "nextStage0"), "0.05"});
  for (const Case& c : cases) {
    Outcome run = Play(std::string(START) + "finish\nwait 0.6\n" + c.first + "wait " + c.gap + "\n" +
                       c.second + "until INGAME 20\nfinish");
    ASSERT_EQ(run.code, 0) << c.first << c.gap << run.output;
    EXPECT_EQ(run.dump["level"], 2) << c.first << c.gap;
    EXPECT_EQ(run.LogCount("LoadStage:  1-2"), 1u) << c.first << c.gap;
    EXPECT_FALSE(run.LogHas("LoadStage:  1-3")) << c.first << c.gap;
    EXPECT_EQ(run.dump["results"], 2) << c.first << c.gap;
  }
  EXPECT_EQ(cases.size(), 3u) << "the dump shows where the buttons are";
}

// DONE pressed twice closes the drawing page once: one result, one snapshot.
TEST_F(InputE2E, DoneTwiceClosesThePageOnce) {
  StoreSettledRecord(1, true);
  std::string drawing = std::string(START) + NEXT_LEVEL + NEXT_LEVEL + "place all\nwait 1.5\n";
  Outcome probe = Play(drawing);
  ASSERT_EQ(probe.code, 0) << probe.output;
  ASSERT_EQ(probe.dump["phase"], "drawing");
  Outcome run = Play(drawing + "click goToResult\nwait 0.1\n" + Tap(probe.dump, "goToResult") +
                     "until RESULT 10\nwait 3");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.dump["results"], 3);
  EXPECT_EQ(run.dump["uiState"], "RESULT");
}

// The pause screen's toggles and RESUME, pressed over a drawing page, leave no ink on it.
TEST_F(InputE2E, PressesOnThePauseScreenDrawNothing) {
  StoreSettledRecord(1, true);
  Outcome run =
      Play(std::string(START) + NEXT_LEVEL + NEXT_LEVEL +
           "place all\nwait 1.5\nclick pause\nuntil PAUSE 5\nclick sound\nclick music\nclick sound\n"
           "click music\nclick resume\nwait 1\nclick goToResult\nuntil RESULT 10");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(run.dump["lines"].empty()) << run.dump["lines"].dump();
}

// Each of the pause screen's toggles, pressed once, switches its setting in the stored record
// (music off mutes the page's beat layers), and pressed again switches it back.
TEST_F(InputE2E, EachPauseToggleSwitchesItsSettingInTheRecord) {
  StoreSettledRecord(1, true);
  Outcome run =
      Play(std::string(START) + "place 0\nwait 1\nclick pause\nuntil PAUSE 5\nclick sound\nclick music\n" +
           "click vibrate\nwait 0.5\ndump " + At("off.json") +
           "\nclick sound\nclick music\nclick vibrate\nwait 0.5");
  ASSERT_EQ(run.code, 0) << run.output;
  const Json off = Read("off.json");
  for (const char* key : {"sound", "BGM", "vibrate"}) {
    EXPECT_EQ(off["record"][key], false) << key;
    EXPECT_EQ(run.dump["record"][key], true) << key;
  }
  EXPECT_TRUE(off["stickers"][0]["muted"]);
  EXPECT_FALSE(run.dump["stickers"][0]["muted"]);
}

// A hold on the fill area cut by the pause screen: the fill stops growing, and letting go behind
// the pause screen measures nothing; the page is still there to be filled after resuming.
TEST_F(InputE2E, APauseFreezesTheFillAndItsRelease) {
  StoreSettledRecord(2, true);
  std::string script = std::string(START) + NEXT_LEVEL +
                       "wait 1\nclick matchingButton2\nwait 0.6\nplace all\nwait 2\n"
                       "wdown 0.15 1.26\nwait 1.5\nkey back\nwait 0.2\ndump " +
                       At("paused.json") + "\nwait 1\ndump " + At("later.json") +
                       "\nwup 0.15 1.26\nwait 0.5\n" + "dump " + At("released.json") +
                       "\nclick resume\nwait 1";
  Outcome run = Play(script);
  ASSERT_EQ(run.code, 0) << run.output;
  Json paused = Read("paused.json"), later = Read("later.json"), released = Read("released.json");
  ASSERT_EQ(paused["uiState"], "PAUSE");
  ASSERT_GT(paused["filling"]["growth"].get<double>(), 0.0);
  EXPECT_EQ(later["filling"]["growth"], paused["filling"]["growth"]);
  EXPECT_EQ(released["phase"], "filling");
  EXPECT_EQ(released["filling"]["sizeAreaFilling"], 0.0);
  EXPECT_EQ(released["results"], 1);
  EXPECT_EQ(run.dump["phase"], "filling") << "the page waits to be filled";
}

// A drag cut by the back key or by going to the background puts the sticker back where it was
// picked up, still placed there and scored as before.
TEST_F(InputE2E, AnInterruptedDragPutsTheStickerBack) {
  StoreSettledRecord(1, true);
  std::string placed = std::string(START) + "place 0\nwait 0.5\n";
  Outcome probe = Play(placed);
  ASSERT_EQ(probe.code, 0) << probe.output;
  const Json& sticker = probe.dump["stickers"][0];
  ASSERT_TRUE(sticker["placed"]);
  std::string x = std::to_string(sticker["x"].get<double>()), y = std::to_string(sticker["y"].get<double>());
  struct Case {
    const char *cut, *after;
  } cases[] = {{"key back\n", ""}, {"background\n", "foreground\n"}};
  for (const Case& c : cases) {
    Outcome run = Play(placed + "wdown " + x + " " + y + "\nwmove " + x + " -2\nwmove " + x + " -4.3\n" +
                       c.cut + "wmove " + x + " -4.5\nwup " + x + " -4.5\n" + c.after + "wait 1");
    ASSERT_EQ(run.code, 0) << c.cut << run.output;
    EXPECT_EQ(run.dump["uiState"], "PAUSE") << c.cut;
    const Json& back = run.dump["stickers"][0];
    EXPECT_TRUE(back["placed"]) << c.cut;
    EXPECT_NEAR(back["x"].get<double>(), sticker["x"].get<double>(), 1e-4) << c.cut;
    EXPECT_NEAR(back["y"].get<double>(), sticker["y"].get<double>(), 1e-4) << c.cut;
    EXPECT_EQ(run.dump["completion"], probe.dump["completion"]) << c.cut;
  }
}

// A level whose template is missing from the asset folder: the finished page is left for the
// menu, and neither the level nor the record moves on to a page that cannot load.
TEST_F(InputE2E, AMissingLevelTemplateGoesHomeAndKeepsTheRecord) {
  fs::path assets = LinkAssets(data_ / "assets", "1-2");

  StoreSettledRecord(1, true);
  Outcome run =
      Play(std::string(START) + "finish\nwait 0.6\nclick nextStage0\nuntil MENU 10\nwait 1\nclick play\n" +
               "until INGAME 20",
           "--assets " + assets.string());
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(run.LogHas("LevelController 1-2 is missing")) << run.dump["log"].dump(1);
  EXPECT_FALSE(run.LogHas("LoadStage:  1-2"));
  EXPECT_EQ(run.dump["stage"], 1);
  EXPECT_EQ(run.dump["level"], 1);
  EXPECT_EQ(run.dump["record"]["stage"], 1);
  EXPECT_EQ(run.dump["phase"], "gameplay") << "level 1 is played again";
}

// The later stages still downloading when the player asks for one of their levels, from the menu's
// PLAY, a stage pick or the way on from stage 1's last result: the loading screen shows the
// download's progress (or that it needs a connection) and the level starts by itself once it lands.
TEST_F(InputE2E, ALevelAskedForBeforeItsDownloadLandsWaitsOnTheLoadingScreenThenStarts) {
  // The asset folder linked entry by entry; the later stages' templates are held back in `later`
  // and put in place by `package landed`.
  fs::path assets = LinkAssets(data_ / "assets");
  fs::path later = data_ / "later" / "Prefabs" / "Stage";
  fs::create_directories(later);
  std::vector<fs::path> held;
  for (const auto& entry : fs::directory_iterator(assets / "Prefabs" / "Stage"))
    if (!entry.path().filename().string().starts_with("LevelController 1-")) held.push_back(entry.path());
  for (const fs::path& link : held) {
    fs::copy(fs::read_symlink(link), later / link.filename());
    fs::remove(link);
  }

  struct Case {
    const char* path;
    int stage;
    std::string ask;
    const char* offline;
    const char* caption;
  };
  const std::string finish = "finish\nwait 0.6\nclick nextStage0\nuntil INGAME 20\n";
  Case cases[] = {
      {"PLAY", 2, "click play\n", "", "LOADING 40%"},
      {"stage pick", 3, "click stageSelect\nuntil STAGESELECT 5\nwait 1\nclick playGame\n", " offline",
       "NEEDS A CONNECTION"},
      {"next stage", 1,
       "click play\nuntil INGAME 20\n" + finish + finish +
           "finish\nad close\nwait 0.6\nclick nextStage0\nuntil FINALRESULT 10\nwait 1.5\nclick nextStage0\n",
       "", "LOADING 40%"},
  };
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(later))
      fs::remove(assets / "Prefabs" / "Stage" / entry.path().filename());
    StoreSettledRecord(c.stage, false);
    std::string script = std::string("package arriving 40") + c.offline + "\nuntil MENU 30\nwait 1.5\n" +
                         c.ask + "wait 3\ndump " + At("waiting.json") +
                         "\npackage arriving 80\nwait 1\ndump " + At("later.json") + "\npackage landed " +
                         (data_ / "later").string() + "\nuntil INGAME 20";
    Outcome run = Play(script, "--assets " + assets.string());
    ASSERT_EQ(run.code, 0) << c.path << run.output;
    Json waiting = Read("waiting.json"), moved = Read("later.json");
    auto shows = [](const Json& dump, const std::string& text) {
      return std::find(dump["texts"].begin(), dump["texts"].end(), text) != dump["texts"].end();
    };
    EXPECT_TRUE(shows(waiting, c.caption)) << c.path << " " << waiting["texts"].dump();
    EXPECT_TRUE(shows(moved, "LOADING 80%")) << c.path << " " << moved["texts"].dump();
    EXPECT_TRUE(waiting["buttons"].empty()) << c.path << ": the loading screen takes no input meanwhile";
    EXPECT_EQ(run.dump["uiState"], "INGAME") << c.path;
    EXPECT_EQ(run.dump["phase"], "gameplay") << c.path << ": the level started once it was there";
    EXPECT_EQ(run.dump["stage"], c.stage == 1 ? 2 : c.stage) << c.path;
    EXPECT_FALSE(shows(run.dump, "LOADING 80%")) << c.path;
    const int played = c.stage == 1 ? 2 : c.stage;
    EXPECT_EQ(run.LogCount("LoadStage:  " + std::to_string(played) + "-1"), 1u)
        << c.path << ": one level made, not the menu's and then another";
    EXPECT_FALSE(run.LogHas("error:")) << c.path << run.dump["log"].dump(1);
  }
}

// A sticker the drag tutorial holds back stays grey when another one is dropped on it and
// refused.
TEST_F(InputE2E, TutorialGreyOutlivesARefusedDropOnTheSticker) {
  Outcome probe = Play(START);
  ASSERT_EQ(probe.code, 0) << probe.output;
  const Json& stickers = probe.dump["stickers"];
  ASSERT_LT(stickers[1]["tint"][0].get<double>(), 1.0) << "the second sticker starts grey";
  auto at = [&](int i) {
    return std::to_string(stickers[i]["x"].get<double>()) + " " +
           std::to_string(stickers[i]["y"].get<double>());
  };
  Outcome run = Play(std::string(START) + "wdrag " + at(0) + " " + at(1) + " 0.4\nwait 0.5");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_FALSE(run.dump["stickers"][0]["placed"]);
  EXPECT_EQ(run.dump["stickers"][1]["tint"], stickers[1]["tint"]);
}

// "You Have Unlocked Stage 3" after the third level of stage 2 is true at once: going home from the
// bonus level keeps stage 3 open.
TEST_F(InputE2E, TheUnlockTheFinalResultAnnouncesHolds) {
  StoreSettledRecord(2, true);
  std::string script = std::string(START) + NEXT_LEVEL + NEXT_LEVEL +
                       "finish\nad close\nwait 0.6\nclick nextStage0\nuntil FINALRESULT 10\nwait 1.5\ndump " +
                       At("final.json") + "\nclick nextStage0\nuntil INGAME 20\nkey back\nuntil PAUSE 5\n" +
                       "click home\nuntil MENU 10";
  Outcome run = Play(script);
  ASSERT_EQ(run.code, 0) << run.output;
  const Json texts = Read("final.json")["texts"];
  EXPECT_NE(std::find(texts.begin(), texts.end(), "You Have Unlocked Stage 3"), texts.end()) << texts.dump();
  EXPECT_EQ(StoredRecord()["stage"], 3);
}

// With music switched off, the beat tracks stay muted after an interstitial closes.
TEST_F(InputE2E, ClosingAnInterstitialKeepsMusicOff) {
  StoreSettledRecord(1, false);
  Outcome run = Play(std::string(START) + NEXT_LEVEL + NEXT_LEVEL + "finish\nad close\nwait 0.5");
  ASSERT_EQ(run.code, 0) << run.output;
  bool shown = false;
  for (const auto& call : run.dump["calls"]["ads"]) shown |= call["name"] == "ShowInterstitial";
  ASSERT_TRUE(shown);
  for (const auto& sticker : run.dump["stickers"]) EXPECT_TRUE(sticker["muted"]);
}

// Commands that cannot take effect stop the run with status 3 and say why.
TEST_F(InputE2E, CommandsThatCannotTakeEffectFail) {
  StoreSettledRecord(2, true);
  struct Case {
    std::string script, message;
  } cases[] = {
      {std::string(START) + "place all", "cannot be dragged"},  // the target picture is up
      {std::string(START) + NEXT_LEVEL + NEXT_LEVEL + "finish\nclick nextStage0", "an advertisement covers"},
      {std::string(START) + "finish\nwait 0.6\nclick nextStage0\nclick nextStage0",
       "'nextStage0'"},  // covered by the input blocker
      {"screen 8 960", "a screen of 16 to 8192"},
      {"screen 540 960 0 5000", "insets of 0 to 4096"},
      {"screen 540.5 960", "whole pixels"},
  };
  for (const Case& c : cases) {
    Outcome run = Play(c.script);
    EXPECT_EQ(run.code, 3) << c.script;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

// The random player: a short seeded run breaks no invariant, and a script that quits the game and
// starts it again goes on in a new run on the same data folder.
TEST_F(InputE2E, TheRandomPlayerBreaksNothing) {
  Outcome run = Play("", "--monkey 2000 --seed 7");
  ASSERT_EQ(run.code, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
  EXPECT_FALSE(fs::exists(data_ / "monkey-seed-7.txt"));

  // The restart, from a fresh record: whatever the random player left switched does not matter.
  fs::remove_all(data_);
  fs::create_directories(data_);
  Outcome again = Play(
      "until MENU 30\nclick setting\nuntil SETTINGS 5\nclick sound\nclick accept\nuntil MENU 5\n"
      "key back\nuntil LEAVE 5\nclick confirm\nrestart\nuntil MENU 30");
  ASSERT_EQ(again.code, 0) << again.output;
  EXPECT_EQ(again.dump["uiState"], "MENU");
  EXPECT_EQ(again.dump["record"]["sound"], false);
  EXPECT_EQ(again.LogCount("LoadStage:  1-1"), 1u) << "the dump is the new run's";
}

}  // namespace
}  // namespace e2e

// Plays the real game through the headless harness and reads its state dump.
#include <algorithm>

#include "GameRun.hpp"
#include "engine/render/Texture.hpp"

namespace e2e {
namespace {

TEST_F(GameE2E, FirstRunStartsAtStageOneBehindTheMenu) {
  Outcome run = Play("until MENU 30\nwait 0.5");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.dump["uiState"], "MENU");
  EXPECT_EQ(run.dump["record"],
            Json::parse(R"({"sound":true,"vibrate":true,"BGM":true,"stage":1,"level":1,"currStage":1,)"
                        R"("tutorialControl":true,"tutorialMatching":true,"tutorialDrawing":true,)"
                        R"("tutorialFilling":true})"));
  // Play is never clicked in this run, so the load shows that the menu itself brings up page 1-1
  // behind it.
  EXPECT_TRUE(run.LogHas("LoadStage:  1-1"));
  EXPECT_FALSE(run.LogHas("error:")) << run.dump["log"].dump(1);
  EXPECT_EQ(StoredRecord(), nullptr) << "nothing is written before the first change";
}

TEST_F(GameE2E, ControlTutorialFreesOnlyTheFirstStickerUntilItIsPlaced) {
  // The same "place 1" is tried twice, before and after sticker 0 goes down, so the only
  // difference between the refusal and the success is the first sticker. The refusal has to be
  // dumped midway because the final dump shows both placed.
  Outcome run = Play(std::string(START) + "place 1\nwait 0.5\ndump " + (data_ / "locked.json").string() +
                     "\nplace 0\nwait 0.5\nplace 1\nwait 0.5");
  ASSERT_EQ(run.code, 0) << run.output;
  Json locked = Json::parse(std::ifstream(data_ / "locked.json"));
  EXPECT_FALSE(locked["stickers"][1]["placed"]);
  EXPECT_TRUE(run.dump["stickers"][0]["placed"]);
  EXPECT_TRUE(run.dump["stickers"][1]["placed"]);
  EXPECT_EQ(StoredRecord()["tutorialControl"], false);
}

TEST_F(GameE2E, StageOnePlayedThroughUnlocksStageTwo) {
  // The third result shows an interstitial (every third result does); the script closes it.
  std::string script = std::string(START) + "finish\nwait 0.6\nclick nextStage0\nuntil INGAME 20\n" +
                       "finish\nwait 0.6\nclick nextStage0\nuntil INGAME 20\n" +
                       "finish\nad close\nwait 0.6\nclick nextStage0\nuntil FINALRESULT 10\nwait 1.5\n";
  // The unlock text is on the end-of-stage screen only until the next click, so it is dumped here;
  // the run's own final dump already belongs to 2-1.
  script += "dump " + (data_ / "final.json").string() + "\nclick nextStage0\nuntil INGAME 20\n";
  Outcome run = Play(script);
  ASSERT_EQ(run.code, 0) << run.output;
  Json final = Json::parse(std::ifstream(data_ / "final.json"));
  bool unlockedText = false;
  for (const auto& t : final["texts"]) unlockedText |= t == "You Have Unlocked Stage 2";
  EXPECT_TRUE(unlockedText) << final["texts"].dump();
  // The stored stage shows that the unlock was saved, while the stage in the dump shows that play
  // has moved on to it.
  EXPECT_EQ(StoredRecord()["stage"], 2);
  EXPECT_EQ(run.dump["stage"], 2);
  EXPECT_EQ(run.dump["level"], 1);
  EXPECT_TRUE(run.LogHas("LoadStage:  2-1"));
}

TEST_F(GameE2E, SettingsSwitchedOffAndOnSurviveARestart) {
  Outcome off = Play(
      "until MENU 30\nclick setting\nuntil SETTINGS 5\nclick sound\nclick vibrate\nwait 0.5\nclick accept\n"
      "until MENU 5");
  ASSERT_EQ(off.code, 0) << off.output;
  EXPECT_EQ(StoredRecord()["sound"], false);
  EXPECT_EQ(StoredRecord()["vibrate"], false);
  // A click flips a switch, so ending at true proves that the second run began with the stored
  // false; from the defaults the same clicks would end at false. Accept is not clicked this time,
  // which shows that the choice is saved by the switch itself.
  Outcome again =
      Play("until MENU 30\nclick setting\nuntil SETTINGS 5\nclick sound\nclick vibrate\nwait 0.5");
  ASSERT_EQ(again.code, 0) << again.output;
  EXPECT_EQ(StoredRecord()["sound"], true);
  EXPECT_EQ(StoredRecord()["vibrate"], true);
}

TEST_F(GameE2E, BackKeyActsPerState) {
  struct Step {
    const char* script;
    const char* state;
  };
  // Each step starts from the state the one before left.
  Step steps[] = {
      {"until MENU 30\nkey back\nwait 0.2", "LEAVE"},
      {"key back\nwait 0.6", "MENU"},
      {"click setting\nuntil SETTINGS 5\nkey back\nwait 0.8", "MENU"},
      {"click play\nuntil INGAME 20\nkey back\nwait 0.2", "PAUSE"},
      {"key back\nwait 0.8", "INGAME"},
      {"finish\nwait 0.5\nkey back\nuntil INGAME 20", "INGAME"},  // a result goes on to the next level
      {"click pause\nuntil PAUSE 5\nclick home\nuntil MENU 10\nwait 1.5\nclick stageSelect\nuntil "
       "STAGESELECT 5\n"
       "key back\nwait 0.8",
       "MENU"},
  };
  // The script grows by one step per pass and is replayed from launch each time, so the last dump
  // of a run is the state after its newest step. With seven steps the first is played seven times
  // and the last once.
  std::string script;
  for (const auto& step : steps) {
    script += std::string(step.script) + "\n";
    Outcome run = Play(script);
    // A failed run ends the test here, since the later scripts all contain the lines that failed.
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.dump["uiState"], step.state) << step.script;
  }
}

// Once the last sticker is down the page closes: the back key no longer pauses it, so its result
// cannot end up over the menu.
TEST_F(GameE2E, TheBackKeyDoesNotPauseACompletedPage) {
  // The key is pressed 0.2 s after the last sticker, before the result appears. The dump 0.6 s
  // later would catch a pause either by its state or by a changed time scale, and the final wait
  // shows that the page still reaches its result.
  Outcome run = Play(std::string(START) + "place all\nwait 0.2\nkey back\nwait 0.6\ndump " +
                     At("closing.json") + "\nuntil RESULT 10");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(Read("closing.json")["uiState"], "INGAME");
  EXPECT_EQ(Read("closing.json")["timeScale"], 1.0);
}

// Back from the pause screen in a drawing phase, the page still shows its score and the way to
// finish it.
TEST_F(GameE2E, ResumingADrawingPhaseKeepsItsTraysAndScore) {
  // Starting at 2-1, two finished levels lead past 2-2 to the drawing level 2-3. There the target
  // picture is put away with matchingButton2 before the stickers are placed.
  StoreRecord(2, 1);
  std::string script =
      std::string(START) + "finish\nwait 0.6\nclick nextStage0\nuntil INGAME 20\n" +
      "finish\nwait 0.6\nclick nextStage0\nuntil INGAME 20\nwait 1\nclick matchingButton2\n" +
      "wait 0.6\nplace all\nwait 4\nclick pause\nuntil PAUSE 5\nclick resume\nwait 1\n" + "wait 0.5\ndump " +
      At("resumed.json") + "\nclick goToResult\nuntil RESULT 10";
  Outcome run = Play(script);
  ASSERT_EQ(run.code, 0) << run.output;
  Json resumed = Read("resumed.json");
  EXPECT_EQ(resumed["phase"], "drawing");
  auto has = [](const Json& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  };
  // Being listed is checked here for the finish button and a colour button; the script's last
  // click also proves that the finish button works after the resume.
  EXPECT_TRUE(has(resumed["buttons"], "goToResult")) << resumed["buttons"].dump();
  EXPECT_TRUE(has(resumed["buttons"], "changeColor1")) << resumed["buttons"].dump();
  // "place all" puts the stickers on their spots, which is why the score to be kept is 100%.
  EXPECT_TRUE(has(resumed["texts"], "100%")) << resumed["texts"].dump();
}

// While the target picture is shown, the buttons of the top bar still work, and what a screen
// covers is not offered as pressable.
TEST_F(GameE2E, TheTopBarWorksOverTheTargetPictureAndCoveredButtonsAreNotOffered) {
  StoreRecord(2, 1);
  Outcome run =
      Play(std::string(START) + "wait 1\ndump " + At("shown.json") + "\nclick pause\nuntil PAUSE 5\ndump " +
           At("paused.json") + "\nclick resume\nwait 1\nclick matchingButton\nwait 1");
  // This also vouches for the clicks: a click on a widget that is not shown or not interactable
  // stops the run with a non-zero code, so pause and matchingButton were both pressable.
  ASSERT_EQ(run.code, 0) << run.output;
  auto has = [](const Json& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  };
  Json shown = Read("shown.json");
  EXPECT_TRUE(has(shown["buttons"], "matchingButton2")) << shown["buttons"].dump();
  Json paused = Read("paused.json");
  EXPECT_TRUE(has(paused["buttons"], "resume")) << paused["buttons"].dump();
  EXPECT_FALSE(has(paused["buttons"], "pause")) << paused["buttons"].dump();  // under the pause screen
  EXPECT_FALSE(has(run.dump["buttons"], "matchingButton2")) << run.dump["buttons"].dump();  // picture hidden
  EXPECT_EQ(run.dump["uiState"], "INGAME");
}

TEST_F(GameE2E, HomeFromThePauseScreenReturnsToTheMenu) {
  Outcome run = Play(std::string(START) + "click pause\nuntil PAUSE 5\nclick home\nuntil MENU 10\nwait 1");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.dump["uiState"], "MENU");
  EXPECT_EQ(run.dump["timeScale"], 1.0);
  // The first load is the page behind the menu at launch, which play then uses; the second is the
  // fresh page made on the way home.
  EXPECT_EQ(run.LogCount("LoadStage:  1-1"), 2u);
}

TEST_F(GameE2E, AnInterstitialIsRequestedOnTheThirdResult) {
  std::string script = START;
  script += "finish\nwait 0.6\ndump " + (data_ / "first.json").string() + "\n";
  Outcome run =
      Play(script +
           "click nextStage0\nuntil INGAME 20\nfinish\nwait 0.6\nclick nextStage0\nuntil INGAME 20\n"
           "finish\nwait 0.6");
  ASSERT_EQ(run.code, 0) << run.output;
  auto shows = [](const Json& dump) {
    // The comparison adds 1 for a match and 0 otherwise. The list holds the calls made since
    // launch, so the count in the final dump covers all three results together.
    int n = 0;
    for (const auto& call : dump["calls"]["ads"]) n += call["name"] == "ShowInterstitial";
    return n;
  };
  EXPECT_EQ(shows(Json::parse(std::ifstream(data_ / "first.json"))), 0);
  EXPECT_EQ(shows(run.dump), 1);
}

// At 20 frames a second the menu's measurement lowers the framebuffer to about 70 % of its pixels
// (0.84 of each side); at 60 it stays whole.
TEST_F(GameE2E, ASlowFrameRateLowersTheFramebuffer) {
  Outcome slow = Play("until MENU 30\nwait 4\nscreenshot " + At("slow.png"), "--dt 0.05");
  ASSERT_EQ(slow.code, 0) << slow.output;
  int width = slow.dump["screen"]["width"], height = slow.dump["screen"]["height"];
  EXPECT_GE(width, 445);
  EXPECT_LE(width, 460);
  EXPECT_NEAR(static_cast<double>(height) / width, 960.0 / 540.0, 0.01);
  EXPECT_TRUE(slow.LogHas("Screen changed to scale 0.83"));
  engine::Texture shot;
  ASSERT_TRUE(shot.LoadPng(At("slow.png")));
  EXPECT_EQ(shot.Width(), width);

  Outcome smooth = Play("until MENU 30\nwait 4");
  ASSERT_EQ(smooth.code, 0) << smooth.output;
  EXPECT_EQ(smooth.dump["screen"], Json::parse(R"({"width": 540, "height": 960})"));
}

// A page opens, takes its stickers, then its drawing or filling phase where it has one, and
// closes into its result; each phase in turn, by the kind of page.
TEST_F(GameE2E, EachKindOfPageGoesThroughItsPhasesInTurn) {
  const std::string next = "finish\nwait 0.6\nclick nextStage0\nuntil INGAME 20\n";
  const std::string targetAway = "wait 1\nclick matchingButton2\nwait 0.6\n";
  const struct {
    const char* page;
    int stage;
    std::string toPage;
    const char* afterStickers;
  } pages[] = {
      {"stickers only", 1, "", "closing"},
      {"a drawing page", 1, next + next, "drawing"},
      {"a filling page", 2, next + targetAway, "filling"},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    StoreRecord(p.stage, 1, false, false);
    Outcome run =
        Play("until MENU 30\nclick play\nwait 0.3\ndump " + At("opening.json") + "\nuntil INGAME 20\n" +
             p.toPage + "dump " + At("stickers.json") + "\nplace all\nwait 1.5");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(Read("opening.json")["phase"], "opening");
    EXPECT_EQ(Read("stickers.json")["phase"], "gameplay");
    EXPECT_EQ(run.dump["phase"], p.afterStickers);
    // Played to its end as the bot plays it, the page closes into its result.
    Outcome finished = Play(std::string(START) + p.toPage + "finish\nwait 0.3");
    ASSERT_EQ(finished.code, 0) << finished.output;
    EXPECT_EQ(finished.dump["uiState"], "RESULT");
    EXPECT_EQ(finished.dump["phase"], "closing");
  }
}

TEST_F(GameE2E, AStageChosenInTheStageSelectIsPlayedAndTheHighestStageStays) {
  // Stage 5 is the highest reached, which makes stage 3 an earlier one that can be chosen. Playing
  // it must change currStage and leave the highest stage alone.
  StoreRecord(5, 1);
  // The third stage's card, top right of the first page (screen pixels, bottom-left origin).
  Outcome run = Play(
      "until MENU 30\nwait 1.5\nclick stageSelect\nuntil STAGESELECT 5\nwait 1\ntap 425 690\nwait 0.5\n"
      "click playGame\nuntil INGAME 20");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.dump["stage"], 3);
  EXPECT_EQ(run.dump["level"], 1);
  EXPECT_TRUE(run.LogHas("LoadStage:  3-1"));
  EXPECT_EQ(run.dump["record"]["stage"], 5);
  EXPECT_EQ(run.dump["record"]["currStage"], 3);
  EXPECT_EQ(StoredRecord()["currStage"], 5) << "the stage being played is kept by the next saved change";
}

TEST_F(GameE2E, ABadScriptLineStopsTheRun) {
  Outcome run = Play("until MENU 30\nclick nosuchbutton");
  // A click that finds no widget ends the run with code 3 and names the widget, so a misspelt name
  // in a script cannot pass unnoticed.
  EXPECT_EQ(run.code, 3);
  EXPECT_NE(run.output.find("no shown, interactable widget is called 'nosuchbutton'"), std::string::npos);
}

TEST_F(GameE2E, AutoplayFinishesAllNineStagesWithEveryScoredLevelPerfect) {
  Outcome run = Play("wait 0", "--autoplay");
  // Only the last 4000 characters of the output are printed. The size is compared first because
  // the subtraction is unsigned and would wrap for a shorter output; 5000 characters, for example,
  // print from position 1000.
  ASSERT_EQ(run.code, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
  EXPECT_EQ(StoredRecord()["stage"], 9);
  std::size_t finished = 0;
  for (const auto& line : run.dump["log"]) {
    std::string text = line.get<std::string>();
    if (text.find("Autoplay: finished") == std::string::npos) continue;
    ++finished;
    // Levels without a score are counted but have no percentage to check.
    if (text.find("(scored)") != std::string::npos) {
      EXPECT_NE(text.find(" at 100"), std::string::npos) << text;
    }
  }
  // Stage 1 has three levels and stages 2 to 9 have four each, 35 in all.
  EXPECT_EQ(finished, 3u + 8u * 4u);
  EXPECT_TRUE(run.LogHas("Autoplay: finished 9-4"));
}

// A short soak: seeded stray taps, refused drops, pauses and back keys never stop the bot.
TEST_F(GameE2E, ASeededSoakRunPlaysOnThroughInterruptions) {
  // The bot stops after twelve levels, and the fixed seed repeats the same interruptions on every
  // run, so a failure can be played again.
  Outcome run = Play("wait 0", "--autoplay 12 --seed 5");
  ASSERT_EQ(run.code, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
  EXPECT_EQ(run.LogCount("Autoplay: finished"), 12u);
  EXPECT_TRUE(run.LogHas("Autoplay: played 12 levels"));
  // Only the presence of the memory line is checked, not the figure in it.
  EXPECT_TRUE(run.LogHas("Autoplay: resident memory"));
  EXPECT_FALSE(run.LogHas("error:")) << run.dump["log"].dump(1);
}

}  // namespace
}  // namespace e2e

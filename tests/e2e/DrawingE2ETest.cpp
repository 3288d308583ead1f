// The drawing and filling phases, the snapshot and the rewarded retry, played through the harness.
#include <algorithm>
#include <cmath>

#include "GameRun.hpp"
#include "engine/render/Texture.hpp"

namespace e2e {
namespace {

// From a new stage to its level 3 (the drawing level of stage 1, say).
const char* TO_LEVEL_THREE =
    "finish\nwait 0.6\nclick nextStage0\nuntil INGAME 20\nfinish\nwait 0.6\nclick nextStage0\nuntil INGAME "
    "20\n";

// Pixels of a snapshot close to the colour of the default ink.
int InkPixels(const std::string& png) {
  engine::Texture snapshot;
  if (!snapshot.LoadPng(png)) return -1;
  int ink = 0;
  for (const auto& p : snapshot.Pixels())
    ink += std::abs(p.r - 0x4a) <= 12 && std::abs(p.g - 0x34) <= 12 && std::abs(p.b - 0x28) <= 12;
  return ink;
}

TEST_F(GameE2E, StrokesStartOnlyOnTheAreaEndWhenLeavingAndStayUntilTheNextLevel) {
  StoreRecord(1, 1, /*tutorialDrawing=*/true);
  std::string script = std::string(START) + TO_LEVEL_THREE + "place all\nwait 2.5\n";
  // A press off the page dragged onto it; then a tap.
  script += "wdown 0.3 -4.3\nwmove 0.3 -2\nwmove 0.5 0\nwup 0.5 0\ndump " + At("outside.json") + "\n";
  script += "wtap -1 1\ndump " + At("tap.json") + "\n";
  // Moves of 0.05 and 0.08 add nothing; off the page ends the stroke, back on adds nothing.
  script +=
      "wdown -1 0\nwmove -0.95 0\nwmove -0.92 0\nwmove 0 0\nwmove 1 0\nwmove 0.3 -4.3\nwmove 1.5 1\n"
      "wup 1.5 1\ndump " +
      At("left.json") + "\n";
  script += "wdrag -2 2 2 2 0.3\nwait 3\nclick goToResult\nuntil RESULT 10\nsnapshot " + At("drawn.png") +
            "\ndump " + At("result.json") + "\nad close\nwait 0.6\nclick nextStage0\nuntil FINALRESULT 10\n" +
            "wait 1.5\nclick nextStage0\nuntil INGAME 20\n";
  Outcome run = Play(script);
  ASSERT_EQ(run.code, 0) << run.output;

  Json outside = Read("outside.json");
  EXPECT_EQ(outside["phase"], "drawing");
  EXPECT_TRUE(outside["lines"].empty());
  EXPECT_EQ(outside["record"]["tutorialDrawing"], true);

  Json tap = Read("tap.json")["lines"];
  ASSERT_EQ(tap.size(), 1u);
  EXPECT_EQ(tap[0]["positions"].size(), 2u);
  EXPECT_EQ(tap[0]["positions"][0], tap[0]["positions"][1]);

  Json left = Read("left.json");
  ASSERT_EQ(left["lines"].size(), 2u);
  Json stroke = left["lines"][1]["positions"];
  ASSERT_EQ(stroke.size(), 4u) << stroke.dump();  // the start twice, then x = 0 and x = 1
  EXPECT_NEAR(stroke[2][0].get<double>(), 0.0, 1e-3);
  EXPECT_NEAR(stroke[3][0].get<double>(), 1.0, 1e-3);
  EXPECT_EQ(left["record"]["tutorialDrawing"], false);
  EXPECT_EQ(StoredRecord()["tutorialDrawing"], false);

  EXPECT_EQ(Read("result.json")["lines"].size(), 3u) << "lines stay until the next level";
  EXPECT_TRUE(run.dump["lines"].empty()) << "the next level starts on a clean page";

  // The same level ended without drawing: the strokes are what tells the snapshots apart.
  fs::remove(data_ / "prefs.json");
  StoreRecord(1, 1);
  Outcome plain = Play(std::string(START) + TO_LEVEL_THREE + "place all\nwait 5.5\nclick goToResult\n" +
                       "until RESULT 10\nsnapshot " + At("plain.png"));
  ASSERT_EQ(plain.code, 0) << plain.output;
  int drawn = InkPixels(At("drawn.png"));
  int without = InkPixels(At("plain.png"));
  EXPECT_GT(drawn - without, 1500) << "ink pixels: " << drawn << " with lines, " << without << " without";
}

TEST_F(GameE2E, FillingMeasuresTheAreaAfterLoadAndTheFillOnceOnTheFirstRelease) {
  StoreRecord(2, 1, false, /*tutorialFilling=*/true);
  std::string script = std::string(START) + "finish\nwait 0.6\nclick nextStage0\nuntil INGAME 20\nwait 1\n" +
                       "dump " + At("loaded.json") + "\nclick matchingButton2\nwait 0.6\nplace all\nwait 2\n";
  script += "whold 0.15 1.26 0.5\ndump " + At("short.json") + "\n";  // less than the gauge's second
  script += "wdown 0.15 1.26\nwait 1.2\ndump " + At("charged.json") + "\nwait 1.5\ndump " + At("grown.json") +
            "\nwup 0.15 1.26\ndump " + At("released.json") + "\nwhold 0.15 1.26 2\nuntil RESULT 10\n";
  Outcome run = Play(script);
  ASSERT_EQ(run.code, 0) << run.output;

  // The area's size is one count of a frame showing the new level, taken at its load.
  Json loaded = Read("loaded.json")["filling"];
  double area = loaded["sizeAreaParent"].get<double>();
  EXPECT_GT(area, 1000.0);
  EXPECT_EQ(area, loaded["whiteNow"].get<double>());

  Json shortHold = Read("short.json");
  EXPECT_EQ(shortHold["phase"], "filling");
  EXPECT_EQ(shortHold["filling"]["gauge"], 0.0);
  EXPECT_EQ(shortHold["filling"]["canFill"], false);
  EXPECT_EQ(shortHold["filling"]["sizeAreaFilling"], 0.0);

  Json charged = Read("charged.json")["filling"];
  Json grown = Read("grown.json")["filling"];
  EXPECT_EQ(charged["canFill"], true);
  EXPECT_GT(grown["growth"].get<double>(), charged["growth"].get<double>());
  EXPECT_LT(grown["whiteNow"].get<double>(), area);

  // The release measures once: what is left equals one count of the unchanged page.
  Json released = Read("released.json");
  double left = released["filling"]["sizeAreaFilling"].get<double>();
  EXPECT_EQ(left, released["filling"]["whiteNow"].get<double>());
  EXPECT_EQ(released["record"]["tutorialFilling"], false);
  EXPECT_NE(released["phase"], "filling");
  // Four stickers and the fill are five shares: 20 for each sticker on its spot, the covered
  // share over five, less 5, and 5 back for the level's own colour (the first one, chosen).
  double expected = 80.0 + (area - left) / area * 100.0 / 5.0 - 5.0 + 5.0;
  EXPECT_NEAR(released["completion"].get<double>(), expected, 1e-3);
  // Holding again after the measurement changes nothing.
  EXPECT_EQ(run.dump["filling"]["sizeAreaFilling"].get<double>(), left);
  EXPECT_EQ(run.dump["completion"], released["completion"]);
}

// The filling level with a fifth sticker: six shares, each sticker 16 (100 / 6, truncated) and the
// fill's covered share over six. Another colour than the level's earns no bonus.
TEST_F(GameE2E, AFifthStickerMakesSixSharesAndAnotherColourEarnsNoBonus) {
  fs::path assets = data_ / "assets";
  fs::create_directories(assets / "Prefabs" / "Stage");
  for (const auto& entry : fs::directory_iterator(SCRAPBEAT_ASSETS))
    if (entry.path().filename() != "Prefabs")
      fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(fs::path(SCRAPBEAT_ASSETS) / "Prefabs"))
    if (entry.path().filename() != "Stage")
      fs::create_directory_symlink(entry.path(), assets / "Prefabs" / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(fs::path(SCRAPBEAT_ASSETS) / "Prefabs" / "Stage"))
    if (entry.path().filename() != "LevelController 2-2.json")
      fs::create_symlink(entry.path(), assets / "Prefabs" / "Stage" / entry.path().filename());
  Json level = Json::parse(
      std::ifstream(fs::path(SCRAPBEAT_ASSETS) / "Prefabs" / "Stage" / "LevelController 2-2.json"));
  Json fifth;
  for (const auto& child : level["children"])
    if (child["name"].get<std::string>().rfind("Sticker1", 0) == 0) fifth = child;
  ASSERT_FALSE(fifth.is_null());
  // A copy of the first sticker with ids of its own, aimed at a free spot low on the page.
  std::string text = fifth.dump();
  for (const char* id : {"item0", "bling0"}) {
    std::string renamed = std::string(id).substr(0, std::string(id).size() - 1) + "4";
    for (std::size_t at; (at = text.find(id)) != std::string::npos;)
      text.replace(at, std::string(id).size(), renamed);
  }
  fifth = Json::parse(text);
  fifth["name"] = "Sticker5 butterfly";
  fifth["transform"]["position"] = {0.0, -5.3, -0.1};  // its own resting spot in the pencil case
  level["children"].push_back(fifth);
  auto& fields = level["components"][0]["fields"];
  fields["itemList"].push_back("#item4");
  fields["targetedStickerPos"].push_back({0.3, -2.4});
  std::ofstream(assets / "Prefabs" / "Stage" / "LevelController 2-2.json") << level.dump();

  StoreRecord(2, 1);
  std::string script = std::string(START) + "finish\nwait 0.6\nclick nextStage0\nuntil INGAME 20\nwait 1\n" +
                       "click matchingButton2\nwait 0.6\nplace all\nwait 2.2\nclick changeFillColor2\n" +
                       "wdown 0.15 1.26\nwait 2.5\nwup 0.15 1.26\nwait 0.2\n";
  Outcome run = Play(script, "--assets " + assets.string());
  ASSERT_EQ(run.code, 0) << run.output;
  ASSERT_EQ(run.dump["stickers"].size(), 5u);
  for (const auto& sticker : run.dump["stickers"]) EXPECT_TRUE(sticker["placed"]);
  double area = run.dump["filling"]["sizeAreaParent"].get<double>();
  double left = run.dump["filling"]["sizeAreaFilling"].get<double>();
  ASSERT_GT(area, 0.0);
  ASSERT_LT(left, area);
  EXPECT_NEAR(run.dump["completion"].get<double>(), 5 * 16.0 + (area - left) / area * 100.0 / 6.0 - 5.0,
              1e-3);
}

// Going home from a filling phase and playing the same filling level again: a hold on the area
// while the stickers are still to place measures nothing.
TEST_F(GameE2E, AFillingPhaseLeftByGoingHomeDoesNotCarryOver) {
  StoreRecord(4, 1);  // 4-1 is a filling level
  const std::string open = "wait 1\nclick matchingButton2\nwait 0.6\n";
  Outcome run =
      Play(std::string(START) + open + "place all\nwait 2\nclick pause\nuntil PAUSE 5\nclick home\n" +
           "until MENU 10\nwait 2\nclick play\nuntil INGAME 20\n" + open + "whold 0.2 0.84 2.5\nwait 0.5");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.dump["phase"], "gameplay");
  EXPECT_EQ(run.dump["filling"]["sizeAreaFilling"], 0.0);
  EXPECT_EQ(run.dump["filling"]["canFill"], false);
  EXPECT_EQ(run.dump["completion"], 0.0);
}

TEST_F(GameE2E, ALowResultOffersOneRewardedRetry) {
  StoreRecord(2, 1);
  // Every sticker well away from its spot: a page of about 28 %.
  const std::string badPage =
      "wait 1\nclick matchingButton2\nwait 0.6\nplace 0 -0.15 3.7\nplace 1 0.4 -1.7\nplace 2 0.85 3.7\n"
      "place 3 -2.7 -4.9\nuntil RESULT 10\nwait 1\n";
  std::string script = "ad ready\n" + std::string(START) + badPage + "dump " + At("offer.json") + "\n";
  script += "click watchAds\nwait 0.3\nad reward\nad close\nuntil INGAME 20\ndump " + At("retry.json") + "\n";
  script += badPage + "dump " + At("retried.json") + "\nclick nextStage0\nuntil INGAME 20\n";
  Outcome run = Play(script);
  ASSERT_EQ(run.code, 0) << run.output;

  Json offer = Read("offer.json");
  EXPECT_LE(offer["completion"].get<double>(), 50.0);
  EXPECT_EQ(offer["buttons"], Json::parse(R"(["watchAds", "nextStage1", "share"])"));
  std::string percent = std::to_string(std::lround(offer["completion"].get<double>())) + "% MATCH";
  EXPECT_NE(std::find(offer["texts"].begin(), offer["texts"].end(), percent), offer["texts"].end())
      << offer["texts"].dump();
  EXPECT_NE(std::find(offer["texts"].begin(), offer["texts"].end(), "SO CLOSE!"), offer["texts"].end());
  Json retry = Read("retry.json");
  EXPECT_EQ(retry["stage"], 2);
  EXPECT_EQ(retry["level"], 1);
  EXPECT_EQ(run.LogCount("LoadStage:  2-1"), 2u) << "the page behind the menu, then the retry";
  Json retried = Read("retried.json");
  EXPECT_LE(retried["completion"].get<double>(), 50.0);
  EXPECT_EQ(retried["buttons"], Json::parse(R"(["nextStage0", "share"])"))
      << "the retried level offers no retry";
  EXPECT_EQ(run.dump["level"], 2) << "continue goes on to the next level";
}

}  // namespace
}  // namespace e2e

// The album, the stage select's progress and the feel of drags, sounds and the page's opening,
// played through the headless harness.
#include <algorithm>
#include <fstream>

#include "GameRun.hpp"

namespace e2e {
namespace {

std::size_t CountText(const Json& dump, const std::string& text) {
  return static_cast<std::size_t>(std::count(dump["texts"].begin(), dump["texts"].end(), Json(text)));
}
bool HasButton(const Json& dump, const std::string& name) {
  return std::find(dump["buttons"].begin(), dump["buttons"].end(), Json(name)) != dump["buttons"].end();
}

// Plays the page in front and the one after it, then goes home.
const char* TWO_PAGES_THEN_HOME =
    "until MENU 30\nclick play\nuntil INGAME 20\nfinish\nuntil RESULT 20\nkey back\nuntil INGAME 20\n"
    "finish\nuntil RESULT 20\nkey back\nuntil INGAME 20\nclick pause\nwait 0.5\nclick home\nuntil MENU 20\n";

using AlbumE2E = GameE2E;

TEST_F(AlbumE2E, KeepsEveryCompletedPageAcrossARestartAndShowsThemByStage) {
  StoreRecord(3, 1);
  Outcome run = Play(std::string(TWO_PAGES_THEN_HOME) +
                     "restart\nuntil MENU 30\nclick album\nuntil ALBUM 5\ndump " + At("album.json") +
                     "\nclick slot1\nwait 0.3\nclick share\nwait 0.3\nkey back\nwait 0.3\nclick prevStage\n"
                     "wait 0.3\ndump " +
                     At("stage2.json") +
                     "\nkey back\nuntil MENU 5\nclick stageSelect\n"
                     "until STAGESELECT 5\nwait 0.5\n");
  ASSERT_EQ(run.code, 0) << run.output;
  for (const char* file : {"album/page-3-1.json", "album/page-3-2.json"})
    EXPECT_TRUE(fs::exists(data_ / file));

  // The album opens at the stage in play, with its two pages and the third still to make.
  Json album = Read("album.json");
  EXPECT_EQ(CountText(album, "STAGE 3"), 1u);
  EXPECT_EQ(CountText(album, "2/3 PAGES"), 1u);
  EXPECT_TRUE(HasButton(album, "slot0"));
  EXPECT_TRUE(HasButton(album, "slot1"));
  EXPECT_FALSE(HasButton(album, "slot2"));
  EXPECT_FALSE(HasButton(album, "slot3"));
  // A stage before has no page kept, and shows none.
  Json before = Read("stage2.json");
  EXPECT_EQ(CountText(before, "STAGE 2"), 1u);
  EXPECT_EQ(CountText(before, "0/3 PAGES"), 1u);
  EXPECT_FALSE(HasButton(before, "slot0"));

  // The page shown large was handed to the share call as a picture.
  ASSERT_FALSE(run.dump["calls"]["plugin"].empty());
  const Json& share = run.dump["calls"]["plugin"].back();
  EXPECT_EQ(share["name"], "ShareMe");
  EXPECT_FALSE(share["params"]["file"].is_null());

  // The stage select counts what the record has passed and what the album keeps.
  EXPECT_EQ(run.dump["uiState"], "STAGESELECT");
  EXPECT_EQ(CountText(run.dump, "3/3 DONE"), 2u);
  EXPECT_EQ(CountText(run.dump, "2/3 DONE"), 1u);
}

// The result's share button hands the page just made to the share call as a PNG picture, which the
// native plug-in keeps under shared/.
TEST_F(AlbumE2E, TheResultSharesThePageJustMadeAsAPng) {
  StoreRecord(2, 1);
  Outcome run = Play(
      "until MENU 30\nclick play\nuntil INGAME 20\nfinish\nuntil RESULT 20\nwait 1\nclick share\n"
      "wait 0.3\n");
  ASSERT_EQ(run.code, 0) << run.output;
  ASSERT_FALSE(run.dump["calls"]["plugin"].empty());
  const Json& share = run.dump["calls"]["plugin"].back();
  EXPECT_EQ(share["name"], "ShareMe");
  EXPECT_EQ(share["params"]["type"], "image/png");
  ASSERT_TRUE(share["params"]["file"].is_string());
  std::ifstream file(share["params"]["file"].get<std::string>(), std::ios::binary);
  std::string head(8, '\0');
  file.read(head.data(), 8);
  EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(run.dump["uiState"], "RESULT");
}

TEST_F(AlbumE2E, ADamagedOrHostileAlbumFileIsSkippedAndTheOtherPagesStay) {
  StoreRecord(2, 1);
  ASSERT_EQ(Play(TWO_PAGES_THEN_HOME).code, 0);
  const fs::path album = data_ / "album";
  ASSERT_TRUE(fs::exists(album / "page-2-2.json"));
  std::ofstream(album / "page-2-1.json") << "{\"stage\": 2, \"level\": 1, \"pict";
  // A record that names a file outside the album.
  std::ofstream(album / "page-2-3.json")
      << R"({"stage":2,"level":3,"scored":true,"match":90,"date":"2027-01-01","picture":"../prefs.json"})";
  Outcome run = Play("until MENU 30\nclick album\nuntil ALBUM 5\nwait 0.5\n");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_FALSE(HasButton(run.dump, "slot0"));
  EXPECT_TRUE(HasButton(run.dump, "slot1"));
  EXPECT_FALSE(HasButton(run.dump, "slot2"));
  EXPECT_EQ(CountText(run.dump, "1/3 PAGES"), 1u);
  EXPECT_EQ(run.LogCount("is not a page record"), 2u);
  EXPECT_TRUE(fs::exists(data_ / "prefs.json"));
}

TEST_F(AlbumE2E, APageOpensWithItsBaseLayerHeardAndStillUnderTheMenu) {
  for (int stage : {1, 5, 9}) {
    SCOPED_TRACE(stage);
    StoreRecord(stage, 1);
    Outcome run = Play("until MENU 30\nwait 2\nlisten 1\nclick play\nuntil INGAME 20\nlisten 1\n");
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_EQ(run.dump["sound"].size(), 2u);
    const double menu = run.dump["sound"][0]["rmsDb"], page = run.dump["sound"][1]["rmsDb"];
    EXPECT_GT(page, -24.0);
    EXPECT_LT(page, menu);
  }
}

TEST_F(AlbumE2E, AReturningPlayersTapHurriesTheOpeningAndAFirstTimePlayerSeesItAll) {
  struct Case {
    const char* name;
    bool returning, tap;
    const char* phaseAfterHalfASecond;
  };
  for (const Case& c : {Case{"returning, tapping", true, true, "gameplay"},
                        Case{"returning, waiting", true, false, "opening"},
                        Case{"first time, tapping", false, true, "opening"}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data_);
    fs::create_directories(data_);
    if (c.returning) StoreRecord(2, 1);
    Outcome run = Play(std::string("until MENU 30\nclick play\nwait 0.4\n") + (c.tap ? "tap 270 500\n" : "") +
                       "wait 0.5\ndump " + At("early.json") + "\nuntil INGAME 20\n");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(Read("early.json")["phase"], c.phaseAfterHalfASecond);
    // Hurried or not, the page comes to the same place: every sticker in the pencil case.
    EXPECT_EQ(run.dump["phase"], "gameplay");
    for (const Json& sticker : run.dump["stickers"]) EXPECT_FALSE(sticker["placed"]);
  }
}

TEST_F(AlbumE2E, AHeldStickerShowsTheAllowedAreaAndTurnsRedOnlyWhereItCannotBeDropped) {
  StoreRecord(1, 1);
  // Sticker 2 rests in the pencil case at (0.775, -5.3), touching its neighbours there.
  Outcome run = Play(std::string(START) + "dump " + At("before.json") +
                     "\nwdown 0.775 -5.3\nwmove 0.9 -5.2\nwait 0.3\ndump " + At("case.json") +
                     "\nwmove 0.3 -1\nwait 0.3\ndump " + At("page.json") + "\nwmove 4.5 -1\nwait 0.3\ndump " +
                     At("desk.json") + "\nwmove 0.3 -1\nwait 0.1\nwup 0.3 -1\nwait 0.5");
  ASSERT_EQ(run.code, 0) << run.output;
  const Json white = {1.0, 1.0, 1.0, 1.0}, red = {1.0, 0.0, 0.0, 1.0};
  struct Case {
    const char* file;
    bool areaShown;
    Json shown;
  };
  for (const Case& c : {Case{"before.json", false, white}, Case{"case.json", true, white},
                        Case{"page.json", true, white}, Case{"desk.json", true, red}}) {
    SCOPED_TRACE(c.file);
    const Json dump = Read(c.file);
    EXPECT_EQ(dump["allowedArea"].get<double>() > 0.1, c.areaShown);
    EXPECT_EQ(dump["stickers"][2]["shownTint"], c.shown);
  }
  EXPECT_EQ(Read("case.json")["stickers"][2]["tint"], red) << "the overlap itself is still counted";
  EXPECT_TRUE(run.dump["stickers"][2]["placed"]);
  EXPECT_EQ(run.dump["allowedArea"], 0.0) << "hidden again once the sticker is down";
}

TEST_F(AlbumE2E, WithMusicOffAResultStillSaysWellDone) {
  StoreRecord(1, 1);
  Json prefs = Read("prefs.json");
  Json record = Json::parse(prefs["_data"].get<std::string>());
  record["BGM"] = false;
  std::ofstream(data_ / "prefs.json") << Json{{"_data", record.dump()}}.dump();
  Outcome run = Play(std::string(START) + "finish\nlisten 1.5\n");
  ASSERT_EQ(run.code, 0) << run.output;
  ASSERT_EQ(run.dump["sound"].size(), 1u);
  EXPECT_EQ(run.dump["sound"][0]["uiState"], "RESULT");
  EXPECT_GT(run.dump["sound"][0]["rmsDb"].get<double>(), -35.0);
  EXPECT_EQ(run.dump["calls"]["sfx"].back()["name"], 2) << "the win sound";
}

}  // namespace
}  // namespace e2e

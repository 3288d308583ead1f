// Where the hints, the page, the pencil case and the banner advertisement sit on phone-shaped
// screens, and drops at the page's edges, played through the headless harness.
#include "GameRun.hpp"

namespace e2e {
namespace {

struct Box {
  double x0, y0, x1, y1;
};
Box BoxOf(const Json& rect) {
  return {rect[0].get<double>(), rect[1].get<double>(), rect[2].get<double>(), rect[3].get<double>()};
}
bool Overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

using FramingE2E = GameE2E;

// Each hint in the game, shown on its own page, at every screen shape: it covers no sticker, the
// allowed area nor the page; the banner covers neither the pencil case nor the bottom inset.
TEST_F(FramingE2E, HintsClearOfThePageAndTheBannerClearOfThePencilCaseAndTheInset) {
  // A page that shows the hint and how to come to it from the first page of the stored stage.
  struct Hint {
    const char* name;
    int stage;
    bool fresh, matching, drawing, filling;
    const char* play;
  };
  const char* next = "finish\nwait 0.6\nclick nextStage0\nuntil INGAME 20\n";
  const std::string third = std::string(next) + next + "place all\nwait 1\n";
  const std::string second = std::string(next) + "click matchingButton2\nwait 0.6\nplace all\nwait 1\n";
  const Hint hints[] = {{"tutorialControl", 1, true, false, false, false, ""},
                        {"tutorialMatching", 2, false, true, false, false, ""},
                        {"tutorialDraw", 1, false, false, true, false, third.c_str()},
                        {"tutorialFill", 2, false, false, false, true, second.c_str()}};
  struct Size {
    const char* size;
    const char* insets;
  };
  // 4:3, the 9:16 design frame, 19.5:9 with a notch and a home bar, 21:9 likewise, and a 3:4 tablet.
  for (Size s : {Size{"540x720", "0,0"}, Size{"540x960", "0,0"}, Size{"540x1170", "80,60"},
                 Size{"540x1260", "80,60"}, Size{"720x960", "0,0"}})
    for (const Hint& h : hints) {
      SCOPED_TRACE(std::string(s.size) + " " + h.name);
      fs::remove_all(data_);
      fs::create_directories(data_);
      if (!h.fresh) StoreRecord(h.stage, 1, h.drawing, h.filling);
      if (h.matching) {
        Json record = StoredRecord();
        record["tutorialMatching"] = true;
        std::ofstream(data_ / "prefs.json") << Json{{"_data", record.dump()}}.dump();
      }
      Outcome run = Play(std::string(START) + h.play + "wait 0.5\n",
                         std::string("--size ") + s.size + " --safe-area " + s.insets);
      ASSERT_EQ(run.code, 0) << run.output;
      const Json& framing = run.dump["framing"];
      ASSERT_EQ(framing["hints"].size(), 1u);
      EXPECT_EQ(framing["hints"][0]["name"], h.name);
      const Box hint = BoxOf(framing["hints"][0]["rect"]);
      ASSERT_GE(framing["pageContent"].size(), 6u) << "the page, its area and at least four stickers";
      for (const Json& content : framing["pageContent"])
        EXPECT_FALSE(Overlap(hint, BoxOf(content["rect"]))) << content["name"];

      ASSERT_FALSE(framing["banner"].is_null()) << "the banner shows during play";
      const Box banner = BoxOf(framing["banner"]);
      EXPECT_FALSE(Overlap(banner, BoxOf(framing["pencilCaseRect"])));
      EXPECT_GE(banner.y0, framing["insets"][1].get<double>() - 0.5);
    }
}

// A sticker lying on the paper, however near its top or bottom edge, stays; one reaching across
// the edge goes back, and the edge shows red where it crossed.
TEST_F(FramingE2E, DropsAtThePagesEdgesAreJudgedByThePaperAndARefusalShowsTheCrossing) {
  struct Case {
    const char* name;
    double y;  // the sticker's centre (the apple is about 1.3 units tall)
    bool placed;
    const char* edge;
  };
  // The paper runs from y -4.2 to 5.62; the lines and the bottom row of printing lie between.
  for (const Case& c : {Case{"near the top", 4.8, true, ""}, Case{"across the top", 5.6, false, "top"},
                        Case{"across the bottom", -4.3, false, "bottom"}}) {
    SCOPED_TRACE(c.name);
    StoreRecord(1, 1);
    // The apple, held 0.7 above the finger, which lets go at x 0.5 (clear of the printing).
    Outcome run =
        Play(std::string(START) + "wdrag -2.325 -5.3 0.5 " + std::to_string(c.y - 0.7) + " 0.5\nwait 0.1\n");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.dump["stickers"][0]["placed"], c.placed);
    const Json& edges = run.dump["areaEdges"];
    if (c.placed) {
      EXPECT_TRUE(edges.empty());
      continue;
    }
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0]["side"], c.edge);
    // Along the stretch of the edge under the sticker.
    EXPECT_LT(edges[0]["from"][0].get<double>(), 0.5);
    EXPECT_GT(edges[0]["to"][0].get<double>(), 0.5);
    EXPECT_LT(edges[0]["to"][0].get<double>() - edges[0]["from"][0].get<double>(), 2.0);
  }
}

}  // namespace
}  // namespace e2e

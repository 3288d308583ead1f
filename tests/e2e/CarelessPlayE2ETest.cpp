// Faults a careless player meets, one script each: the back key under an advertisement, a stage
// whose level is missing, a sticker caught on its way back, drops at a fast frame rate, the
// jingle under an interstitial, the order of the attribution calls, the filling hint after a
// pause, the result's two pictures and each platform's reminder.
#include <algorithm>
#include <functional>
#include <vector>

#include "GameRun.hpp"
#include "engine/render/Texture.hpp"

namespace e2e {
namespace {

const char* NEXT_LEVEL = "finish\nwait 0.6\nclick nextStage0\nuntil INGAME 20\n";
// The target picture taken away, the stickers of stage 2's first page far from their spots: a
// result of about 28 %, which offers the rewarded retry.
const char* LOW_PAGE =
    "wait 1\nclick matchingButton2\nwait 0.6\nplace 0 -0.15 3.7\nplace 1 0.4 -1.7\nplace 2 0.85 3.7\n"
    "place 3 -2.7 -4.9\nuntil RESULT 10\nwait 1\n";

struct Case {
  std::string name;
  int stage = 1;
  bool tutorialFilling = false;
  std::string script, extra;
  std::function<void(const Outcome&)> check;
};

class CarelessPlayE2E : public GameE2E {
 protected:
  // The asset folder with one level template left out.
  fs::path AssetsWithout(const std::string& level) { return LinkAssets(data_ / "assets", level); }

  void Run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      fs::remove(data_ / "prefs.json");
      StoreRecord(c.stage, 1, false, c.tutorialFilling);
      Outcome run = Play(c.script, c.extra);
      EXPECT_EQ(run.code, 0) << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
      if (run.code == 0) c.check(run);
    }
  }
};

std::size_t IndexOf(const Json& calls, const std::function<bool(const Json&)>& match) {
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (match(calls[i])) return i;
  return calls.size();
}

TEST_F(CarelessPlayE2E, AnAdvertisementInFrontTakesTheBackKeyFromTheGameBeneath) {
  Run({
      {"interstitial on the third result", 1, false,
       std::string(START) + NEXT_LEVEL + NEXT_LEVEL +
           "finish\nwait 0.6\nkey back\nwait 0.5\nkey back\nwait 0.5\n" + "dump " + At("covered.json") +
           "\nad close\nwait 1",
       "",
       [this](const Outcome& run) {
         EXPECT_EQ(Read("covered.json")["uiState"], "RESULT") << "the page's result is still there";
         EXPECT_EQ(run.dump["uiState"], "RESULT") << "and is seen once the advertisement closes";
         EXPECT_EQ(run.dump["level"], 3);
       }},
      {"rewarded video for the retry", 2, false,
       std::string("ad ready\n") + START + LOW_PAGE +
           "click watchAds\nwait 0.3\nkey back\nwait 0.3\nkey back\nwait 0.3\nad reward\nad close\n"
           "until INGAME 20\nwait 3",
       "",
       [](const Outcome& run) {
         EXPECT_EQ(run.LogCount("LoadStage:  2-1"), 2u) << "the page behind the menu, then the retry once";
         EXPECT_FALSE(run.LogHas("LoadStage:  2-2"));
         EXPECT_EQ(run.dump["level"], 1);
         EXPECT_EQ(run.dump["phase"], "gameplay");
       }},
  });
}

TEST_F(CarelessPlayE2E, EachFaultOfCarelessPlayHasGone) {
  // Sticker 2 of stage 1's first page rests at (0.775, -5.3); sticker 0 at (-2.325, -5.3); sticker
  // 1 is placed at (1.7, 3.3).
  const std::string regrab =
      std::string(START) +
      "wdown 0.775 -5.3\nwmove 0.5 -3\nwmove 0.3 -1\nwmove 0.3 -6.5\nwup 0.3 -6.5\nwait 0.05\n"
      "wdown 0.4 -5.7\nwmove 0.3 -3\nwmove 0.3 -2\nkey back\nwait 0.5\nkey back\nwait 1\nwup 0.3 -2\nwait 1";
  auto stacked = [](const std::string& gap) {
    return std::string(START) + "place 1\nwait 0.5\nwdown -2.325 -5.3\nwmove -1 -2\nwmove -1.5 -0.5\nwait " +
           gap + "\nwmove 1.7 2.6\nwup 1.7 2.6\nwait 0.5";
  };
  auto refused = [](const Outcome& run) {
    const Json& sticker = run.dump["stickers"][0];
    EXPECT_FALSE(sticker["placed"]);
    EXPECT_NEAR(sticker["x"].get<double>(), -2.325, 1e-3);
    EXPECT_NEAR(sticker["y"].get<double>(), -5.3, 1e-3);
  };
  const std::string stageTwoPageTwo =
      std::string(START) + NEXT_LEVEL + "wait 1\nclick matchingButton2\nwait 0.6\n";
  std::vector<Case> cases = {
      {"a stage whose level is missing", 5, false,
       "until MENU 30\nwait 1.5\nclick stageSelect\nuntil STAGESELECT 5\nwait 1\ntap 425 690\nwait 0.5\n"
       "click playGame\nuntil MENU 10\nwait 1",
       "--assets " + AssetsWithout("3-1").string(),
       [](const Outcome& run) {
         EXPECT_TRUE(run.LogHas("LevelController 3-1 is missing"));
         EXPECT_FALSE(run.LogHas("LoadStage:  3-1"));
         EXPECT_EQ(run.dump["stage"], 5) << "the page behind the menu stays";
         EXPECT_EQ(run.dump["record"]["stage"], 5);
       }},
      {"a refused sticker caught on its way back, then interrupted", 1, false, regrab, "",
       [](const Outcome& run) {
         const Json& sticker = run.dump["stickers"][2];
         EXPECT_FALSE(sticker["placed"]);
         EXPECT_NEAR(sticker["x"].get<double>(), 0.775, 1e-3) << "back in the pencil case";
         EXPECT_NEAR(sticker["y"].get<double>(), -5.3, 1e-3);
       }},
      // At 100 frames a second every other frame runs no physics step; one of these releases falls
      // on such a frame, right after the move onto the placed sticker.
      {"a drop onto a sticker at 100 fps (1)", 1, false, stacked("0.01"), "--dt 0.01", refused},
      {"a drop onto a sticker at 100 fps (2)", 1, false, stacked("0.02"), "--dt 0.01", refused},
      {"a drop onto a sticker at 100 fps (3)", 1, false, stacked("0.03"), "--dt 0.01", refused},
      {"the third result under its interstitial", 1, false,
       std::string(START) + NEXT_LEVEL + NEXT_LEVEL + "finish\nlisten 1.5\nad close\nwait 0.3", "",
       [](const Outcome& run) {
         ASSERT_EQ(run.dump["sound"].size(), 1u);
         EXPECT_LT(run.dump["sound"][0]["rmsDb"].get<double>(), -90.0) << "no jingle under the advertisement";
       }},
      {"the attribution service starts first", 1, false, "until MENU 30\nwait 1", "--platform android",
       [](const Outcome& run) {
         const Json& calls = run.dump["calls"]["attribution"];
         std::size_t init = IndexOf(calls, [](const Json& c) { return c["name"] == "Init"; });
         std::size_t event = IndexOf(calls, [](const Json& c) { return c["name"] == "TrackEvent"; });
         ASSERT_LT(init, calls.size()) << calls.dump(1);
         EXPECT_LT(init, event) << calls.dump(1);
         ASSERT_LT(event, calls.size());
         EXPECT_EQ(calls[event]["params"]["eventName"], "af_open_session");
       }},
      {"the filling hint after a pause", 2, true,
       stageTwoPageTwo + "place all\nwait 2\ndump " + At("hint.json") +
           "\nkey back\nuntil PAUSE 5\nkey back\nwait 1.5",
       "",
       [this](const Outcome& run) {
         const std::string hint = "Hold on the shape to colour it!";
         const Json before = Read("hint.json")["texts"];
         ASSERT_NE(std::find(before.begin(), before.end(), hint), before.end()) << before.dump();
         EXPECT_EQ(run.dump["phase"], "filling");
         EXPECT_NE(std::find(run.dump["texts"].begin(), run.dump["texts"].end(), hint),
                   run.dump["texts"].end())
             << run.dump["texts"].dump();
       }},
      {"the result's pictures of a filled page", 2, false,
       stageTwoPageTwo + "finish\nwait 1.5\nsnapshot " + At("yours.png"), "",
       [this](const Outcome& run) {
         const Json& pictures = run.dump["resultPictures"];
         ASSERT_EQ(pictures.size(), 2u);
         for (int i = 0; i < 4; ++i)
           EXPECT_NEAR(pictures[0][i].get<double>(), pictures[1][i].get<double>(), 0.002)
               << "target and yours show the same crop: " << pictures.dump();
         EXPECT_LT(pictures[1][3].get<double>(), 0.9) << "cut to the page";
         // Every sticker on its spot and the area filled: on the page the snapshot is the target
         // picture but for the stickers' edges, with nothing drawn over it (the filling pen, a
         // cursor, alone would change some 700 pixels).
         engine::Texture yours, target;
         ASSERT_TRUE(yours.LoadPng(At("yours.png")));
         ASSERT_TRUE(target.LoadPng(std::string(SCRAPBEAT_ASSETS) + "/Sprites/Targets/2-2.png"));
         ASSERT_EQ(yours.Width(), target.Width());
         ASSERT_EQ(yours.Height(), target.Height());
         const int w = yours.Width(), h = yours.Height();
         const auto from = [&](int i, int size) {
           return static_cast<int>(pictures[1][i].get<double>() * size);
         };
         int differ = 0;
         for (int y = from(1, h); y < from(1, h) + from(3, h); ++y)
           for (int x = from(0, w); x < from(0, w) + from(2, w); ++x) {
             const auto &a = yours.Pixels()[static_cast<std::size_t>(y * w + x)],
                        &b = target.Pixels()[static_cast<std::size_t>(y * w + x)];
             differ += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 48;
           }
         EXPECT_LT(differ, 800);
       }},
  };
  Run(cases);
}

TEST_F(CarelessPlayE2E, EachPlatformSchedulesTheReminderOnItsOwnChannel) {
  struct Platform {
    std::string name, channel;  // no channel: no reminder
    bool registers;
  };
  for (const Platform& p :
       {Platform{"android", "com.zq.kvx.sdk.ANDROID", true}, Platform{"ios", "com.zq.kvx.sdk.IOS", false},
        Platform{"desktop", "", false}, Platform{"windows-editor", "", false}}) {
    SCOPED_TRACE(p.name);
    Outcome run = Play("until MENU 30\nbackground\nwait 0.5", "--platform " + p.name);
    ASSERT_EQ(run.code, 0) << run.output;
    Json sent = Json::array(), registered = Json::array();
    for (const auto& call : run.dump["calls"]["notifications"]) {
      if (call["name"] == "SendNotification") sent.push_back(call);
      if (call["name"] == "RegisterNotificationChannel") registered.push_back(call);
    }
    ASSERT_EQ(sent.size(), p.channel.empty() ? 0u : 1u) << run.dump["calls"]["notifications"].dump(1);
    if (!sent.empty()) {
      EXPECT_EQ(sent[0]["params"]["channel"], p.channel);
    }
    EXPECT_EQ(registered.size(), p.registers ? 1u : 0u);
  }
}

}  // namespace
}  // namespace e2e

// Phone-shaped screens, sound on every screen, and transitions that never show a blank screen,
// played through the headless harness.
#include <algorithm>
#include <map>

#include "GameRun.hpp"
#include "engine/render/Texture.hpp"

namespace e2e {
namespace {

// The share of the screen that its most common colour covers (1 for a single flat colour).
double FlatShare(const std::string& png) {
  engine::Texture shot;
  if (!shot.LoadPng(png)) return -1.0;
  std::map<std::uint32_t, int> counts;
  int most = 0;
  for (const auto& p : shot.Pixels()) {
    int& n = counts[(std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b];
    most = std::max(most, ++n);
  }
  return shot.Pixels().empty() ? 1.0 : static_cast<double>(most) / static_cast<double>(shot.Pixels().size());
}

// Every corner of the page and of the pencil case is on screen, and no control or text reaches
// into the top or bottom inset.
void ExpectFramed(const Json& dump, int width, int height, const std::string& where) {
  SCOPED_TRACE(where);
  const Json& framing = dump["framing"];
  for (const char* prop : {"page", "pencilCase"}) {
    ASSERT_EQ(framing[prop].size(), 4u) << prop;
    for (const Json& corner : framing[prop]) {
      EXPECT_GE(corner[0].get<double>(), 0.0) << prop;
      EXPECT_LE(corner[0].get<double>(), width) << prop;
      EXPECT_GE(corner[1].get<double>(), 0.0) << prop;
      EXPECT_LE(corner[1].get<double>(), height) << prop;
    }
  }
  const double top = framing["insets"][0], bottom = framing["insets"][1];
  ASSERT_FALSE(framing["widgets"].empty());
  for (const Json& widget : framing["widgets"]) {
    const Json& r = widget["rect"];
    EXPECT_GE(r[1].get<double>(), bottom - 0.5) << widget["name"];
    EXPECT_LE(r[3].get<double>(), height - top + 0.5) << widget["name"];
  }
}

TEST_F(GameE2E, PageAndPencilCaseStayInViewAndControlsClearOfTheInsetsOnPhoneScreens) {
  struct Size {
    int width, height;
  };
  // 4:3, the 9:16 design frame, and the tall phones from 19.5:9 to 21:9.
  for (Size size : {Size{540, 720}, Size{540, 960}, Size{540, 1170}, Size{540, 1200}, Size{540, 1260}}) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    const std::string menu = At(name + "-menu.json"), level = At(name + "-level.json");
    // Play is pressed the moment the menu shows: a screen is clear of the insets from its first frame.
    Outcome run = Play("until MENU 30\ndump " + menu + "\nclick play\nuntil INGAME 20\ndump " + level +
                           "\nfinish\nuntil RESULT 20\nwait 1.5",
                       "--size " + name + " --safe-area 80,60");
    ASSERT_EQ(run.code, 0) << name << "\n" << run.output;
    ExpectFramed(Read(name + "-menu.json"), size.width, size.height, name + " menu");
    ExpectFramed(Read(name + "-level.json"), size.width, size.height, name + " level");
    ExpectFramed(run.dump, size.width, size.height, name + " result");
    // A free-placement page shows the player's page as the keepsake, without a target.
    const Json& texts = run.dump["texts"];
    EXPECT_NE(std::find(texts.begin(), texts.end(), "YOURS"), texts.end()) << name;
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "TARGET"), texts.end()) << name;
  }
}

// A slow frame rate lowers the framebuffer after the menu's measurement; the insets shrink with it,
// so every control keeps its share of the screen (as at the native size) and stays clear of them.
TEST_F(GameE2E, ControlsKeepTheirPlaceAndClearOfTheInsetsAtALoweredResolution) {
  struct Case {
    std::string size, insets, dt;
  };
  // To two thirds on a tall phone; to the lowest scale with insets that together cover more than
  // the lowered height would have left, had they stayed in native pixels.
  for (const Case& c : {Case{"540x1170", "65,30", "0.05"}, Case{"540x960", "200,200", "0.1"}}) {
    SCOPED_TRACE(c.size + " " + c.insets + " at " + c.dt);
    const std::string script = "until MENU 30\nwait 4\nclick play\nuntil INGAME 20\nwait 1";
    Outcome native = Play(script, "--size " + c.size + " --safe-area " + c.insets);
    Outcome lowered = Play(script, "--size " + c.size + " --safe-area " + c.insets + " --dt " + c.dt);
    ASSERT_EQ(native.code, 0) << native.output;
    ASSERT_EQ(lowered.code, 0) << lowered.output;
    const double w0 = native.dump["screen"]["width"], h0 = native.dump["screen"]["height"];
    const double w = lowered.dump["screen"]["width"], h = lowered.dump["screen"]["height"];
    ASSERT_LT(w, w0 * 0.75) << "the framebuffer was lowered";
    ExpectFramed(lowered.dump, static_cast<int>(w), static_cast<int>(h), "lowered");
    std::map<std::string, Json> at;
    for (const Json& widget : native.dump["framing"]["widgets"]) at[widget["name"]] = widget["rect"];
    for (const Json& widget : lowered.dump["framing"]["widgets"]) {
      auto it = at.find(widget["name"]);
      if (it == at.end()) continue;
      for (int i = 0; i < 4; ++i) {
        const double share = widget["rect"][i].get<double>() / (i % 2 ? h : w);
        const double nativeShare = it->second[i].get<double>() / (i % 2 ? h0 : w0);
        EXPECT_NEAR(share, nativeShare, 0.005) << widget["name"] << " side " << i;
      }
    }
  }
}

// The device's screen changes in the middle of a level (a phone turned back upright, a window
// resized, another pixel density): the framebuffer is rebuilt at the new size at once (lowered as
// before when the measurement lowered it), the page, the pencil case and every control follow it,
// clear of the new insets, and the level plays on to its result.
TEST_F(GameE2E, ANewScreenSizeInALevelRebuildsTheFramebufferAndTheLayoutFollows) {
  struct Case {
    std::string dt;
    double scale;  // of each side, as the menu's measurement left it
  };
  for (const Case& c : {Case{"0.016666", 1.0}, Case{"0.1", 0.4}}) {
    SCOPED_TRACE("at " + c.dt);
    const std::string level = At("level-" + c.dt + ".json");
    Outcome run = Play("until MENU 30\nwait 4\nclick play\nuntil INGAME 20\nscreen 1080 2338 141 102\ndump " +
                           level + "\nfinish\nuntil RESULT 20\nwait 1.5",
                       "--size 540x960 --safe-area 80,60 --dt " + c.dt);
    ASSERT_EQ(run.code, 0) << run.output;
    for (const Json& dump : {Read("level-" + c.dt + ".json"), run.dump}) {
      const int width = dump["screen"]["width"], height = dump["screen"]["height"];
      EXPECT_NEAR(width, 1080 * c.scale, 1.0);
      EXPECT_NEAR(height, 2338 * c.scale, 1.0);
      EXPECT_EQ(dump["framing"]["insets"], Json::array({std::ceil(141 * c.scale), std::ceil(102 * c.scale)}));
      ExpectFramed(dump, width, height, dump["uiState"].get<std::string>());
    }
  }
}

TEST_F(GameE2E, MusicPlaysOnTheMenuUnderAnEmptyPageAndOnTheResultWithoutClipping) {
  Outcome run = Play(
      "until MENU 30\nwait 2\nlisten 2\nclick play\nuntil INGAME 20\nlisten 2\nfinish\n"
      "until RESULT 20\nlisten 2\nclick nextStage0\nuntil INGAME 20\nlisten 2");
  ASSERT_EQ(run.code, 0) << run.output;
  const Json& heard = run.dump["sound"];
  ASSERT_EQ(heard.size(), 4u);
  const char* states[] = {"MENU", "INGAME", "RESULT", "INGAME"};
  for (std::size_t i = 0; i < heard.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(heard[i]["uiState"], states[i]);
    EXPECT_GT(heard[i]["rmsDb"].get<double>(), -45.0) << "silent";
    EXPECT_LT(heard[i]["peakDb"].get<double>(), -0.5) << "clips";
  }
  EXPECT_EQ(run.dump["groove"], 1.0) << "the next page opens with its base layer up";
}

TEST_F(GameE2E, WithMusicOffTheMenuAnEmptyPageAndAResultAfterAnAdvertisementAreSilent) {
  Json record = {{"sound", true},
                 {"vibrate", true},
                 {"BGM", false},
                 {"stage", 1},
                 {"level", 1},
                 {"currStage", 1},
                 {"tutorialControl", false},
                 {"tutorialMatching", false},
                 {"tutorialDrawing", false},
                 {"tutorialFilling", false}};
  std::ofstream(data_ / "prefs.json") << Json{{"_data", record.dump()}}.dump();
  // The third result closes an interstitial advertisement, which mutes the page while it shows.
  const std::string next = "wait 0.6\nclick nextStage0\nuntil INGAME 20\n";
  Outcome run = Play("until MENU 30\nwait 2\nlisten 1\nclick play\nuntil INGAME 20\nlisten 1\nfinish\n" +
                     next + "finish\n" + next + "finish\nad close\nwait 0.5\nlisten 1");
  ASSERT_EQ(run.code, 0) << run.output;
  ASSERT_EQ(run.dump["sound"].size(), 3u);
  for (const Json& heard : run.dump["sound"]) EXPECT_LT(heard["rmsDb"].get<double>(), -90.0) << heard;
}

TEST_F(GameE2E, AHeldStickerRidesAboveTheFingerAndARefusedOneGlidesBack) {
  StoreRecord(1, 1);
  // Sticker 2 rests at (0.775, -5.3); held, it sits above the finger; a drop off the page sends it
  // gliding home rather than jumping there.
  Outcome run = Play(std::string(START) + "wdown 0.775 -5.3\nwmove 0.5 -3\nwmove 0.3 -1\nwait 0.3\ndump " +
                     At("held.json") + "\nwmove 0.3 -6.5\nwup 0.3 -6.5\nwait 0.05\ndump " +
                     At("gliding.json") + "\nwait 0.5");
  ASSERT_EQ(run.code, 0) << run.output;
  const Json held = Read("held.json")["stickers"][2];
  EXPECT_NEAR(held["x"].get<double>(), 0.3, 0.05);
  EXPECT_NEAR(held["y"].get<double>(), -1.0 + 0.7, 0.05);
  const Json gliding = Read("gliding.json")["stickers"][2];
  EXPECT_FALSE(gliding["placed"]);
  EXPECT_LT(gliding["x"].get<double>(), 0.7) << "still on its way back";
  EXPECT_NEAR(run.dump["stickers"][2]["x"].get<double>(), 0.775, 1e-3);
  EXPECT_NEAR(run.dump["stickers"][2]["y"].get<double>(), -5.3, 1e-3);
}

TEST_F(GameE2E, TransitionsNeverShowASingleFlatColour) {
  // From the result to the next page, and from the pause screen home, a screenshot every 0.3 s.
  std::string script = std::string(START) + "finish\nuntil RESULT 20\nwait 1\nclick nextStage0\n";
  std::vector<std::string> shots;
  auto sample = [&](const std::string& name) {
    for (int i = 0; i < 8; ++i) {
      shots.push_back(At(name + std::to_string(i) + ".png"));
      script += "wait 0.3\nscreenshot " + shots.back() + "\n";
    }
  };
  sample("next");
  script += "until INGAME 20\nclick pause\nwait 0.7\nclick home\n";
  sample("home");
  script += "until MENU 20";
  Outcome run = Play(script);
  ASSERT_EQ(run.code, 0) << run.output;
  for (const std::string& shot : shots) EXPECT_LT(FlatShare(shot), 0.9) << shot;
}

}  // namespace
}  // namespace e2e

/*
 * Plays short text scripts through the headless runner and checks the input a behaviour receives,
 * the parse errors and the exit code. Each test registers the core commands first, since
 * ParseScript checks names and argument counts against them, and then hands the parsed lines to a
 * runner.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/headless/Harness.hpp"
#include "engine/backend/headless/HeadlessRunner.hpp"

using namespace engine;

namespace {

class Clicks : public Behaviour {
 public:
  int downs = 0, ups = 0, backs = 0, pauses = 0;
  glm::vec2 last{0.0f};
  void OnFrame() override {
    if (Input::GetPointerDown()) ++downs;
    if (Input::GetPointerUp()) {
      ++ups;
      last = Input::PointerPosition();
    }
    if (Input::GetKeyDown(KEY_BACK)) ++backs;
  }
  void OnAppPause(bool paused) override { pauses += paused ? 1 : 0; }
};

// The process id keeps test processes apart, but each call in one process overwrites the same
// file, so parse a script before writing the next.
std::string WriteScript(const std::string& text) {
  auto file =
      std::filesystem::temp_directory_path() / ("scrapbeat-script-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(file) << text;
  return file.string();
}

TEST(HarnessTest, ScriptRunsOnSimulatedTimeAndFeedsInput) {
  Harness::AddCoreCommands();
  std::string file =
      WriteScript("# comment\ntap 10 20\ndrag 0 0 100 50 0.2\nkey back\nbackground\nforeground\nwait 1\n");
  HeadlessOptions options;
  std::string error;
  ASSERT_TRUE(ParseScript(file, options.script, error)) << error;
  Runtime rt;
  auto* clicks = rt.CreateObject("c")->AddComponent<Clicks>();
  HeadlessRunner runner(rt, std::move(options));
  EXPECT_EQ(runner.Run(), 0);
  // The tap and the drag each press and release once, and the drag comes last, so its end point is
  // the one kept.
  EXPECT_EQ(clicks->downs, 2);
  EXPECT_EQ(clicks->ups, 2);
  EXPECT_EQ(clicks->last, glm::vec2(100, 50));
  EXPECT_EQ(clicks->backs, 1);
  EXPECT_EQ(clicks->pauses, 1);
  EXPECT_GT(rt.GetClock().realTime, 1.2);
}

TEST(HarnessTest, BadLinesNameTheFileAndLine) {
  Harness::AddCoreCommands();
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c : {Case{"wait 1\nbogus\n", ":2: unknown command 'bogus'"},
                        Case{"tap 1\n", ":1: 'tap' takes"}, Case{"wait 1 2\n", ":1: 'wait' takes"}}) {
    std::vector<ScriptLine> lines;
    std::string error;
    EXPECT_FALSE(ParseScript(WriteScript(c.text), lines, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(HarnessTest, AFailingCommandStopsTheRunWithAnError) {
  Harness::AddCoreCommands();
  HeadlessOptions options;
  std::string error;
  ASSERT_TRUE(ParseScript(WriteScript("wait x\nwait 5\n"), options.script, error));
  Runtime rt;
  HeadlessRunner runner(rt, std::move(options));
  // "wait x" has the right argument count, so it parses and fails only when run. The clock staying
  // under a second shows that "wait 5" never ran.
  EXPECT_EQ(runner.Run(), 3);
  EXPECT_LT(rt.GetClock().realTime, 1.0);
}

}  // namespace

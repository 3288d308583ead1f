/*
 * Tests the tasks that load an asset and hand it to a callback: Load with an instantiated object,
 * LoadRaw with the shared template, and LoadAudio with the shared clip. Each test starts a task on
 * a host component and then runs frames of one physics step until the callback has been called.
 * The assets come from a temporary folder that becomes the resource root, and polling waits for
 * each load, so the step of a delivery can be checked exactly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "game/core/PreLoader.hpp"

using namespace game;

namespace {

// Has no behaviour of its own; it gives the tests a component on which tasks can be started.
class Host : public engine::Behaviour {};

struct PreLoaderTest : ::testing::Test {
  void SetUp() override {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    dir = std::filesystem::temp_directory_path() / ("scrapbeat-preloader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Prefabs");
    std::ofstream(dir / "Prefabs/Box.json") << R"({"name": "Box", "transform": {"position": [1, 2, 3]}})";
    engine::Resources::SetRoot(dir.string());
    engine::RegisterTemplateLoader();
    // Each poll waits for its load, so the step of every delivery is known however busy the machine.
    engine::Resources::WaitOnPoll(true);
  }
  // The waiting mode is set statically and would otherwise carry over into tests that follow.
  void TearDown() override { engine::Resources::WaitOnPoll(false); }
  // Frames of one physics step each, until the condition holds; the number of steps taken.
  int StepsUntil(const std::function<bool()>& done) {
    // The limit of 500 steps keeps a delivery that does not come from hanging the test; the
    // caller's own check fails instead.
    int steps = 0;
    while (!done() && steps < 500) {
      rt.Frame(0.02);
      ++steps;
    }
    return steps;
  }
  std::filesystem::path dir;
  engine::Runtime rt;
  Host* host = rt.CreateObject("host")->AddComponent<Host>();
};

// A missing asset is known at the first poll (the request is awaited there), so every member
// calls back exactly once, with nothing, on the first physics step, and warns once.
TEST_F(PreLoaderTest, MissingPathCallsBackOnceWithNothingOnTheFirstPhysicsStep) {
  // The three members pass different pointer types to their callbacks. Each start function reduces
  // this to whether anything was delivered, so one loop can check them all.
  struct Case {
    const char* name;
    std::function<engine::Task(std::function<void(bool)>)> start;
  };
  const Case cases[] = {
      {"Load",
       [](auto got) {
         return PreLoader::Load("Prefabs/Nope", [got](engine::Object* o) { got(o != nullptr); });
       }},
      {"LoadRaw",
       [](auto got) { return PreLoader::LoadRaw("Prefabs/Nope", [got](auto t) { got(t != nullptr); }); }},
      {"LoadAudio",
       [](auto got) { return PreLoader::LoadAudio("Prefabs/Nope", [got](auto c) { got(c != nullptr); }); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture capture;
    int calls = 0;
    // -1 means not called. A call made while the task is being started would record step 0, so the
    // expected 1 can only come from the first frame.
    int stepOfCall = -1;
    int step = 0;
    bool gotSomething = true;
    host->StartTask(c.start([&](bool something) {
      ++calls;
      stepOfCall = step;
      gotSomething = something;
    }));
    EXPECT_EQ(calls, 0);
    // Runs four steps more than the delivery needs, so that a second call would be counted.
    for (step = 1; step <= 5; ++step) rt.Frame(0.02);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stepOfCall, 1);
    EXPECT_FALSE(gotSomething);
    EXPECT_EQ(capture.Count("This Path: Prefabs/Nope may not be found, therefore return null"), 1u);
  }
}

TEST_F(PreLoaderTest, LoadAudioHandsOverTheStoredClipItself) {
  engine::AudioSystem::RegisterLoader(48000);
  // A mono 16-bit WAV of four samples.
  std::string wav = "RIFF";
  // Appends the lowest byte first, as WAV requires, whatever the byte order of the machine. The
  // value 16 becomes the bytes 16, 0, 0, 0.
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav += static_cast<char>(v >> (8 * i));
  };
  auto put16 = [&](std::uint16_t v) {
    for (int i = 0; i < 2; ++i) wav += static_cast<char>(v >> (8 * i));
  };
  // Counts the bytes after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // chunk's header and 8 for the samples, 44 in all.
  put32(36 + 8);
  wav += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(1);
  put32(48000);
  // Bytes per second: 48000 samples of 2 bytes each.
  put32(96000);
  put16(2);
  put16(16);
  wav += "data";
  // Four samples of 2 bytes each. This size has to agree with the loop below and with the 8 in the
  // total above.
  put32(8);
  for (int v : {0, 1000, 2000, 3000}) put16(static_cast<std::uint16_t>(v));
  std::filesystem::create_directories(dir / "Audio");
  std::ofstream(dir / "Audio/Tick.wav", std::ios::binary) << wav;

  std::vector<std::shared_ptr<engine::AudioClip>> got;
  host->StartTask(PreLoader::LoadAudio("Audio/Tick", [&](auto c) { got.push_back(c); }));
  StepsUntil([&] { return !got.empty(); });
  ASSERT_EQ(got.size(), 1u);
  ASSERT_TRUE(got[0]);
  EXPECT_EQ(got[0],
            engine::Resources::Load<engine::AudioClip>("Audio/Tick"));  // the store's clip, not a copy
  EXPECT_EQ(got[0]->Samples(), 4);
  EXPECT_EQ(rt.Roots().size(), 1u);  // nothing instantiated
}

TEST_F(PreLoaderTest, CachedTemplateStillWaitsOneStepAndParentKeepsLocalPlacement) {
  // Loading the template up front puts it in the store, so the wait checked below cannot come from
  // reading the file.
  ASSERT_TRUE(engine::Resources::Load<engine::Template>("Prefabs/Box"));
  engine::Object* parent = rt.CreateObject("parent");
  parent->transform.localPosition = {10, 0, 0};
  bool activeInCallback = false;
  engine::Object* copy = nullptr;
  host->StartTask(PreLoader::Load(
      "Prefabs/Box",
      [&](engine::Object* o) {
        copy = o;
        activeInCallback = o->ActiveSelf();
      },
      parent, false));
  // Even with the template at hand, the callback does not run inside StartTask, so callers may
  // finish their own setup first.
  EXPECT_EQ(copy, nullptr);
  rt.Frame(0.02);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), parent);
  // The template's position is kept relative to the parent instead of being converted. With the
  // parent at x = 10, the copy stands at x = 11 in the world.
  EXPECT_EQ(copy->transform.localPosition, glm::vec3(1, 2, 3));
  // The copy is still active while the callback runs and is inactive once the frame is over, so
  // the false passed above takes effect after the callback.
  EXPECT_TRUE(activeInCallback);
  EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(PreLoaderTest, LoadRawHandsOverTheSameTemplateWithoutCopies) {
  std::vector<std::shared_ptr<engine::Template>> got;
  host->StartTask(PreLoader::LoadRaw("Prefabs/Box", [&](auto t) { got.push_back(t); }));
  host->StartTask(PreLoader::LoadRaw("Prefabs/Box", [&](auto t) { got.push_back(t); }));
  StepsUntil([&] { return got.size() == 2; });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got[0]);
  // Two separate tasks receive the same pointer, so a change made through one would be seen by the
  // other.
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(rt.Roots().size(), 1u);  // only the host
}

}  // namespace

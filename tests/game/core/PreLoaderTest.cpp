#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "game/core/PreLoader.hpp"

using namespace game;

namespace {

class Host : public engine::Behaviour {};

struct PreLoaderTest : ::testing::Test {
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("scrapbeat-preloader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Prefabs");
    std::ofstream(dir / "Prefabs/Box.json") << R"({"name": "Box", "transform": {"position": [1, 2, 3]}})";
    engine::Resources::SetRoot(dir.string());
    engine::RegisterTemplateLoader();
    // A poll waits for the loading thread, so a load takes the same steps however fast they run.
    engine::Resources::WaitOnPoll(true);
  }
  void TearDown() override { engine::Resources::WaitOnPoll(false); }
  // Frames of one physics step each, until the condition holds; the number of steps taken.
  int StepsUntil(const std::function<bool()>& done) {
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

TEST_F(PreLoaderTest, MissingPathCallsBackOnceWithNothingAfterAPhysicsStep) {
  engine::LogCapture capture;
  int calls = 0;
  engine::Object* got = reinterpret_cast<engine::Object*>(1);
  host->StartTask(PreLoader::Load("Prefabs/Nope", [&](engine::Object* o) {
    ++calls;
    got = o;
  }));
  EXPECT_EQ(calls, 0);
  int steps = StepsUntil([&] { return calls > 0; });
  EXPECT_GE(steps, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(capture.Count("This Path: Prefabs/Nope may not be found, therefore return null"), 1u);
}

TEST_F(PreLoaderTest, CachedTemplateStillWaitsOneStepAndParentKeepsLocalPlacement) {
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
  EXPECT_EQ(copy, nullptr);
  rt.Frame(0.02);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), parent);
  EXPECT_EQ(copy->transform.localPosition, glm::vec3(1, 2, 3));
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
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(rt.Roots().size(), 1u);  // only the host
}

}  // namespace

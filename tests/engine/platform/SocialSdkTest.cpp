#include "engine/platform/SocialSdk.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

class SocialSdkTest : public ::testing::Test {
 protected:
  Runtime runtime;
  SocialSdk* sdk = runtime.AddSystem<SocialSdk>(runtime, std::filesystem::path{});
  std::vector<bool> shown;
  int inits = 0;

  void Init() {
    sdk->Init([this] { ++inits; }, [this](bool isGameShown) { shown.push_back(isGameShown); });
  }
};

TEST_F(SocialSdkTest, InitialisationCompletesOnTheNextFrame) {
  Init();
  EXPECT_EQ(inits, 0);
  EXPECT_FALSE(sdk->IsInitialized());
  runtime.Frame(0.1);
  EXPECT_EQ(inits, 1);
  EXPECT_TRUE(sdk->IsInitialized());
  runtime.Frame(0.1);
  EXPECT_EQ(inits, 1);
}

TEST_F(SocialSdkTest, AFailedInitialisationStillCallsBackButStaysUninitialised) {
  sdk->InitSucceeds(false);
  Init();
  runtime.Frame(0.1);
  EXPECT_EQ(inits, 1);
  EXPECT_FALSE(sdk->IsInitialized());
}

TEST_F(SocialSdkTest, ApplicationPauseReachesTheVisibilityCallback) {
  runtime.SetApplicationPause(true);  // before Init there is no callback to tell
  Init();
  runtime.SetApplicationPause(true);
  runtime.SetApplicationPause(false);
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
  EXPECT_EQ(sdk->CallsJson().dump(),
            R"([{"name":"Init","params":{}},{"name":"VisibilityChanged","params":{"isGameShown":false}},)"
            R"({"name":"VisibilityChanged","params":{"isGameShown":true}}])");
}

TEST_F(SocialSdkTest, AStandInGoneBeforeItsRuntimeIgnoresLaterPauses) {
  auto alone = std::make_unique<SocialSdk>(runtime, std::filesystem::path{});
  alone->Init({}, [this](bool isGameShown) { shown.push_back(isGameShown); });
  alone.reset();
  runtime.SetApplicationPause(true);
  EXPECT_TRUE(shown.empty());
}

TEST_F(SocialSdkTest, AppEventsAreRecordedWithTheirParameters) {
  sdk->ActivateApp();
  sdk->LogAppEvent("SFX", std::nullopt, {{"SFX", 1}});
  sdk->LogAppEvent("Buy", 2.5f, nlohmann::ordered_json::object());
  EXPECT_EQ(sdk->CallsJson().dump(),
            R"([{"name":"ActivateApp","params":{}},)"
            R"({"name":"LogAppEvent","params":{"logEvent":"SFX","valueToSum":null,"parameters":{"SFX":1}}},)"
            R"({"name":"LogAppEvent","params":{"logEvent":"Buy","valueToSum":2.5,"parameters":{}}}])");
}

}  // namespace
}  // namespace engine

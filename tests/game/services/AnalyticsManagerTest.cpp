/*
 * Sends events through the analytics manager and checks what arrives at the fake attribution SDK.
 * The manager passes an event on to the kit's attribution service, so the bootstrap and one frame
 * must come first. Bad input or a disabled service must stop an event before it reaches the SDK.
 */
#include "game/services/AnalyticsManager.hpp"

#include <gtest/gtest.h>

#include "ServicesFixture.hpp"

namespace servicestest {
namespace {

class AnalyticsManagerTest : public ServicesFixture {
 protected:
  // The attribution SDK's tracked events after the kit's start event, as JSON text.
  std::vector<std::string> Tracked() const {
    // The session event is skipped by name, so the result holds just the events a test sent, in
    // sending order.
    std::vector<std::string> out;
    for (const auto& call : attribution->Calls())
      if (call.name == "TrackEvent" && call.params["eventName"] != "af_open_session")
        out.push_back(call.params.dump());
    return out;
  }
};

TEST_F(AnalyticsManagerTest, OneAndTwoParametersReachTheAttributionSdkInOrder) {
  CreateBootstrap();
  Frames(1);
  auto* manager = game::AnalyticsManager::Instance();
  manager->SendAppsFlyerAnalytics("SFX", "SFX", "0");
  manager->SendAppsFlyerAnalytics("ClickRetryAds", "Stage", "2", "Level", "3");
  // An empty parameter name is accepted and kept as the key.
  manager->SendAppsFlyerAnalytics("Empty", "", "x");
  EXPECT_EQ(Tracked(), (std::vector<std::string>{
                           R"({"eventName":"SFX","values":{"SFX":"0"}})",
                           R"({"eventName":"ClickRetryAds","values":{"Stage":"2","Level":"3"}})",
                           R"({"eventName":"Empty","values":{"":"x"}})",
                       }));
}

TEST_F(AnalyticsManagerTest, TwoParametersWithOneNameAreRefused) {
  CreateBootstrap();
  Frames(1);
  engine::LogCapture log;
  // Both values cannot share one key, so the whole event is dropped with one error instead of
  // sending half of it.
  game::AnalyticsManager::Instance()->SendAppsFlyerAnalytics("E", "Stage", "1", "Stage", "2");
  EXPECT_TRUE(Tracked().empty());
  EXPECT_EQ(log.Texts(engine::LogLevel::ERROR).size(), 1u);
}

TEST_F(AnalyticsManagerTest, WithTheAttributionServiceSwitchedOffNothingIsSentOrLogged) {
  // The configuration must be in place before the bootstrap reads it. With the service off, even
  // the session event is missing.
  WriteAsset("ServiceConfigurations", R"({"configs": [{"name": "ZorAppsflyers", "enable": false}]})");
  CreateBootstrap();
  Frames(1);
  // Capturing begins after start-up, so any line found must come from the two sends.
  engine::LogCapture log;
  auto* manager = game::AnalyticsManager::Instance();
  manager->SendAppsFlyerAnalytics("StartGame", "Stage_Level", "1_1");
  manager->SendAppsFlyerAnalytics("ClickRetryAds", "Stage", "1", "Level", "1");
  EXPECT_TRUE(attribution->Calls().empty());
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace servicestest

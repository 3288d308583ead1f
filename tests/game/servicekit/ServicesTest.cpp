// The ad-network and attribution start-up services.
#include <gtest/gtest.h>

#include "KitFixture.hpp"
#include "game/servicekit/Appsflyer/AppsflyerAndroidService.hpp"
#include "game/servicekit/Appsflyer/AppsflyerService.hpp"
#include "game/servicekit/Ironsrc/IronSourceService.hpp"

namespace kittest {
namespace {

using Core::Analytics::ParameterMap;
using engine::RuntimePlatform;

// Each test sets up its assets and build flags first and only then calls StartOn, since the
// services read them while they start. The SDK fakes record calls in order, and the tests compare
// those records.
class ServicesTest : public KitFixture {
 protected:
  // The platform is set before the bootstrap is created because it decides which attribution
  // service gets registered. The single frame lets the start-up calls run, so callers can check
  // recorded calls straight away.
  Appsflyer::AppsflyerService* StartOn(RuntimePlatform platform) {
    engine::Application::Platform(platform);
    CreateBootstrap();
    Frames(1);
    return Core::Bootstrap::GetService<Appsflyer::AppsflyerService>();
  }
  // Counts TrackEvent calls from zero and skips other calls: the name test comes first in the
  // condition, so seen grows only on a match. With SetDevKey, TrackEvent A, TrackEvent B, index 1
  // gives B. Too few events give "none", which fails as a plain text mismatch.
  std::string TrackedEvent(std::size_t index) const {
    std::size_t seen = 0;
    for (const auto& call : attribution->Calls())
      if (call.name == "TrackEvent" && seen++ == index) return call.params.dump();
    return "none";
  }
};

TEST_F(ServicesTest, TheAdNetworkStartsWithConsentAndTheAndroidKey) {
  for (bool debug : {true, false}) {
    SCOPED_TRACE(debug ? "debug build" : "release build");
    // Rebuilds the fixture by hand so the second pass starts with empty call records. The pair
    // stays balanced with the SetUp and TearDown that the test framework runs around the whole
    // test.
    TearDown();
    SetUp();
    engine::Application::IsDebugBuild(debug);
    WriteAsset("ironsource", R"({"appKeyIos": "ios-key", "appKeyAndroid": "android-key", "consent": false})");
    // The platform is iPhone on purpose: even there the Android key is expected below.
    StartOn(RuntimePlatform::IPHONE);
    Strings expected = debug ? Strings{"SetConsent", "SetAdaptersDebug", "Init", "ValidateIntegration"}
                             : Strings{"SetConsent", "Init"};
    Strings calls = AdCallNames();
    // This call is left out of the comparison; the order of the remaining ones still has to match
    // exactly.
    calls.erase(std::remove(calls.begin(), calls.end(), "ShouldTrackNetworkState"), calls.end());
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(ads->Calls()[0].params.dump(), R"({"consent":true})") << "consent whatever the asset says";
    EXPECT_EQ(ads->AppKey(), "android-key");
    // Init is looked up by name because its position differs: a debug build has SetAdaptersDebug
    // in front of it.
    auto init =
        std::find_if(ads->Calls().begin(), ads->Calls().end(), [](auto& c) { return c.name == "Init"; });
    EXPECT_EQ(init->params["adUnits"].dump(), R"(["REWARDED_VIDEO","INTERSTITIAL","OFFERWALL","BANNER"])");
  }
}

TEST_F(ServicesTest, TheAdNetworkHearsOfApplicationPauses) {
  StartOn(RuntimePlatform::ANDROID);
  // No frame runs between the pause and the check, so the service must pass the pause on at once.
  runtime->SetApplicationPause(true);
  EXPECT_TRUE(ads->Paused());
  runtime->SetApplicationPause(false);
  EXPECT_FALSE(ads->Paused());
}

TEST_F(ServicesTest, AndroidAttributionInitialisesTheSdk) {
  WriteAsset("appsflyer", R"({"devKey": "dev-key-value", "appId": "id123"})");
  engine::LogCapture log;
  auto* service = StartOn(RuntimePlatform::ANDROID);
  // The platform must yield the Android subclass; stopping here keeps a null service from being
  // used below.
  ASSERT_NE(dynamic_cast<Appsflyer::AppsflyerAndroidService*>(service), nullptr);
  EXPECT_TRUE(service->IsInitialized());
  EXPECT_EQ(AttributionCallNames(),
            (Strings{"SetDevKey", "SetAppId", "Init", "LoadConversionData", "TrackAppLaunch", "TrackEvent"}));
  EXPECT_EQ(attribution->DevKey(), "dev-key-value");
  EXPECT_EQ(attribution->AppId(), engine::Application::Identifier())
      << "the package name, not the asset's id";
  // Positions 2 and 3 are Init and LoadConversionData in the order checked above. Each names a
  // different callback object.
  EXPECT_EQ(attribution->Calls()[2].params.dump(), R"({"callbackObject":"AppsFlyerTrackerCallbacks"})");
  EXPECT_EQ(attribution->Calls()[3].params.dump(), R"({"callbackObject":"StartUp"})");
  // The session event sent at start-up takes index 0, so events logged by a test begin at index 1.
  EXPECT_EQ(TrackedEvent(0), R"({"eventName":"af_open_session","values":{"af_count":"1"}})");
  // The start-up log may show the asset's application id, but the developer key must stay out of
  // it.
  EXPECT_TRUE(log.Contains("Appsflyer Init:"));
  EXPECT_TRUE(log.Contains("id123"));
  EXPECT_FALSE(log.Contains("dev-key-value"));
}

TEST_F(ServicesTest, EventParametersReachTheSdkAsText) {
  auto* service = StartOn(RuntimePlatform::ANDROID);
  // Covers three kinds of value: the number 1 becomes "1", text stays as it is, and an empty value
  // becomes "" instead of dropping its key.
  service->LogEvent("level_start",
                    ParameterMap{{"level", 1}, {"screen", "empty"}, {"note", std::monostate{}}});
  service->AppsFlyerTrackerCallbacks();
  EXPECT_EQ(TrackedEvent(1),
            R"({"eventName":"level_start","values":{"level":"1","screen":"empty","note":""}})");
  EXPECT_EQ(TrackedEvent(2), R"({"eventName":"af_android_conversion","values":{"af_count":"1"}})");
}

TEST_F(ServicesTest, IosAttributionUsesTheAssetsApplicationId) {
  WriteAsset("appsflyer", R"({"devKey": "dev-key-value", "appId": "id123"})");
  auto* service = StartOn(RuntimePlatform::IPHONE);
  EXPECT_TRUE(service->IsInitialized());
  // Unlike Android there is no Init call and the conversion data is requested by another method,
  // yet the service still counts as initialised.
  EXPECT_EQ(AttributionCallNames(),
            (Strings{"SetDevKey", "SetAppId", "GetConversionData", "TrackAppLaunch", "TrackEvent"}));
  EXPECT_EQ(attribution->AppId(), "id123");
  EXPECT_EQ(TrackedEvent(0), R"({"eventName":"af_open_session","values":{"af_count":"1"}})");
}

TEST_F(ServicesTest, EditorAttributionOnlyLogs) {
  for (RuntimePlatform platform : {RuntimePlatform::WINDOWS_EDITOR, RuntimePlatform::OSX_EDITOR}) {
    SCOPED_TRACE(engine::Application::PlatformName(platform));
    TearDown();
    SetUp();
    // Capturing starts before the service does, because the session event is logged during
    // start-up.
    engine::LogCapture log;
    auto* service = StartOn(platform);
    ASSERT_NE(service, nullptr);
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_TRUE(log.Contains("[Editor] LogEvent af_open_session"));
    service->LogEvent("level_start", ParameterMap{{"level", 1}, {"screen", "empty"}});
    service->LogEvent("empty", ParameterMap{});
    service->AppsFlyerTrackerCallbacks();
    auto lines = log.Texts(engine::LogLevel::INFO);
    ASSERT_GE(lines.size(), 3u);
    // Only the last three lines are compared, so start-up output does not matter; the size check
    // above keeps end() - 3 in range. Each parameter is followed by ", ", even the last, and an
    // empty map leaves just the prefix.
    EXPECT_EQ(Strings(lines.end() - 3, lines.end()),
              (Strings{"[Editor] LogEvent params: level=1, screen=empty, ",
                       "[Editor] LogEvent params: ", "[Editor] LogEvent af_editor_conversion"}));
    EXPECT_TRUE(attribution->Calls().empty()) << "nothing reaches the SDK";
  }
}

}  // namespace
}  // namespace kittest

/*
 * Runs the interstitial, rewarded video and banner units against an ad SDK whose side the tests
 * play through `ads`: they let loads finish, click, close, grant rewards and make shows fail. Two
 * results are compared, the analytics events kept by `recorder` and the listener calls noted in
 * `callbacks`. Loads need WaitForLoads(), and the outcome of a show is looked at after a further
 * frame. Start() builds the kit and subscribes the listeners, so most tests begin with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "KitFixture.hpp"
#include "game/servicekit/Core/AdUnits/IBannerAds.hpp"
#include "game/servicekit/Core/AdUnits/IInterstitialAds.hpp"
#include "game/servicekit/Core/AdUnits/IVideoAds.hpp"
#include "game/servicekit/Ironsrc/IronSourceInterstitial.hpp"
#include "game/servicekit/Ironsrc/IronSourceRewardedVideo.hpp"
#include "game/servicekit/Ironsrc/IronsourceBanner.hpp"

namespace kittest {
namespace {

using Core::AdUnits::BannerPosition;
using Core::Analytics::ParameterMap;

// The pointers stay null until Start() fills them. A test that needs the moment before the first
// frame builds the bootstrap itself and looks its unit up there.
class AdUnitsTest : public KitFixture {
 protected:
  // The units after the kit's first frame, with every callback noted in `callbacks`.
  void Start(bool withProvider = true) {
    // With this service off and no recorder added, the kit has no analytics provider at all, which
    // the test of the missing provider relies on.
    WriteAsset("ServiceConfigurations", R"({"configs": [{"name": "ZorAppsflyers", "enable": false}]})");
    Core::Bootstrap* bootstrap = CreateBootstrap();
    // Without a provider `recorder` stays null, and Sent() must not be called, as it reads through
    // that pointer.
    if (withProvider) recorder = bootstrap->AddService<RecordingAnalytics>();
    interstitial = Core::Bootstrap::GetService<Ironsrc::IronSourceInterstitial>();
    video = Core::Bootstrap::GetService<Ironsrc::IronSourceRewardedVideo>();
    banner = Core::Bootstrap::GetService<Ironsrc::IronsourceBanner>();
    // The returned listener keeps the bare pointer, which is fine for the string literals passed
    // below because they live as long as the program.
    auto note = [this](const char* text) { return [this, text] { callbacks.push_back(text); }; };
    auto noteText = [this](const char* text) {
      return [this, text](const std::string& s) { callbacks.push_back(std::string(text) + " " + s); };
    };
    interstitial->onInterstitialAdReadyEvent() += note("ready");
    interstitial->onInterstitialAdLoadFailedEvent() += noteText("load failed");
    interstitial->onInterstitialAdShowSucceededEvent() += note("show succeeded");
    interstitial->onInterstitialAdShowFailedEvent() += noteText("show failed");
    interstitial->onInterstitialAdClosedEvent() += note("closed");
    video->onVideoAdsOpenedEvent() += note("video opened");
    video->onVideoAdsClosedEvent() += note("video closed");
    video->onVideoAdShowFailedEvent() += noteText("video show failed");
    video->onVideoAdRewardedEvent() +=
        [this](const std::string& placement, const std::string& reward, int amount) {
          callbacks.push_back("rewarded " + placement + " " + reward + " " + std::to_string(amount));
        };
    // The SDK is not yet initialized before this frame, so the listeners above are in place before
    // it can report anything.
    Frames(1);
  }
  Strings Sent() const { return recorder->Names(); }
  void WaitForVideo() {
    WaitForLoads();
    // ASSERT_TRUE leaves just this helper when it fails; the calling test goes on with its next
    // line.
    ASSERT_TRUE(video->RewardedVideoAvailability());
  }

  RecordingAnalytics* recorder = nullptr;
  Ironsrc::IronSourceInterstitial* interstitial = nullptr;
  Ironsrc::IronSourceRewardedVideo* video = nullptr;
  Ironsrc::IronsourceBanner* banner = nullptr;
  Strings callbacks;
};

TEST_F(AdUnitsTest, InterstitialRoundTrip) {
  Start();
  interstitial->Context().Screen("result");  // accepted and dropped
  interstitial->LoadInterstitial();
  // Loading is asynchronous: the request alone does not make an ad ready.
  EXPECT_FALSE(interstitial->IsInterstitialReady());
  WaitForLoads();
  EXPECT_TRUE(interstitial->IsInterstitialReady());
  interstitial->ShowInterstitial();
  Frames(1);
  ads->Click();
  ads->Close();
  Frames(1);
  EXPECT_EQ(Sent(), (Strings{"fullads_request", "fullads_request_success", "fullads_show", "fullads_click",
                             "fullads_finish"}));
  EXPECT_EQ(callbacks, (Strings{"ready", "show succeeded", "closed"}));
  // The context set above leaves no trace: `screen` is still "empty", like the song fields, and
  // `level` keeps its 1.
  for (const auto& sent : recorder->sent)
    EXPECT_EQ(
        *sent.param,
        (ParameterMap{{"song_id", "empty"}, {"song_name", "empty"}, {"screen", "empty"}, {"level", 1}}));
}

TEST_F(AdUnitsTest, InterstitialLoadIsRequestedBeforeTheSdkStarts) {
  WriteAsset("ServiceConfigurations", R"({"configs": [{"name": "ZorAppsflyers", "enable": false}]})");
  Core::Bootstrap* bootstrap = CreateBootstrap();
  recorder = bootstrap->AddService<RecordingAnalytics>();
  // The request is reported at once although the SDK is not running yet. The load itself is not
  // lost: after the first frame it succeeds, without a second request event.
  Core::Bootstrap::GetService<Core::AdUnits::IInterstitialAds>()->LoadInterstitial();
  EXPECT_FALSE(ads->IsInitialized());
  EXPECT_EQ(Sent(), (Strings{"fullads_request"}));
  Frames(1);
  WaitForLoads();
  EXPECT_EQ(Sent(), (Strings{"fullads_request", "fullads_request_success"}));
}

TEST_F(AdUnitsTest, InterstitialShowFailureCodes) {
  struct Case {
    int code;  // 0: show with nothing loaded
    const char* event;
  };
  // Code 509 is reported like a show with nothing loaded, as not ready; the other two codes count
  // as failed shows.
  for (Case c : {Case{0, "fullads_show_notready"}, Case{509, "fullads_show_notready"},
                 Case{508, "fullads_show_failed"}, Case{520, "fullads_show_failed"}}) {
    SCOPED_TRACE(c.code);
    // The test framework sets the fixture up once per test, so the kit is rebuilt by hand for each
    // code. `callbacks` is a plain member and needs its own clearing.
    TearDown();
    SetUp();
    callbacks.clear();
    Start();
    if (c.code) {
      // An ad is loaded first so that the show gets past the missing-ad case and meets the SDK's
      // own error code.
      interstitial->LoadInterstitial();
      WaitForLoads();
      ads->Fail(c.code);
    }
    // Drops what the start and the load reported, leaving just the outcome of the show to compare.
    recorder->sent.clear();
    callbacks.clear();
    interstitial->ShowInterstitial("Level_End");
    Frames(1);
    EXPECT_EQ(Sent(), (Strings{c.event}));
    ASSERT_EQ(callbacks.size(), 1u);
    // rfind from position 0 tests for a prefix; the message that follows it is left open.
    EXPECT_EQ(callbacks[0].rfind("show failed ", 0), 0u) << callbacks[0];
  }
}

TEST_F(AdUnitsTest, AThrowingListenerIsLoggedAndTheEventStillHandled) {
  Start();
  // The exception must not escape into the SDK's delivery or cost the analytics event: it ends as
  // one error line, and the success is still sent.
  interstitial->onInterstitialAdReadyEvent() += [] { throw std::runtime_error("listener broke"); };
  engine::LogCapture log;
  interstitial->LoadInterstitial();
  EXPECT_NO_THROW(WaitForLoads());
  EXPECT_EQ(log.Texts(engine::LogLevel::ERROR), (Strings{"Ads Analytics error: listener broke"}));
  EXPECT_EQ(Sent(), (Strings{"fullads_request", "fullads_request_success"}));
}

TEST_F(AdUnitsTest, ADisabledInterstitialUnitIgnoresTheSdk) {
  Start();
  interstitial->Enabled(false);
  // Asked of the SDK directly, so the unit sends no request event and whatever arrived would come
  // from its SDK handlers.
  ads->LoadInterstitial();
  WaitForLoads();
  EXPECT_TRUE(Sent().empty());
  interstitial->Enabled(true);
  // Switching off and on again checks that disabling detaches: a handler left behind would report
  // the ready ad twice.
  interstitial->Enabled(false);
  interstitial->Enabled(true);
  ads->LoadInterstitial();  // already loaded: the SDK reports it ready again
  Frames(1);
  EXPECT_EQ(Sent(), (Strings{"fullads_request_success"})) << "attached once after re-enabling";
}

TEST_F(AdUnitsTest, FailedLoadsAndAMissingProvider) {
  Start(false);
  // From here on loads fail with "No fill".
  ads->SetReady(false);
  engine::LogCapture log;
  interstitial->LoadInterstitial();
  WaitForLoads();
  EXPECT_EQ(callbacks, (Strings{"load failed No fill"}));
  EXPECT_EQ(log.Texts(engine::LogLevel::WARNING),
            (Strings{"Missing an analytics provider", "Missing an analytics provider"}));
  // A show without a video tries to send two events, videoads_show_ready and
  // videoads_show_notready, hence two errors before any frame has run.
  video->ShowRewardedVideo();  // the video unit reports the same at the error level
  EXPECT_EQ(log.Texts(engine::LogLevel::ERROR),
            (Strings{"Missing an analytics provider", "Missing an analytics provider"}));
}

TEST_F(AdUnitsTest, RewardedShowAsksForAvailabilityAfterTheShowRequest) {
  Start();
  ASSERT_FALSE(video->RewardedVideoAvailability());
  engine::LogCapture log;
  // The number of SDK calls so far is also the index that the next call will get.
  std::size_t before = ads->Calls().size();
  video->ShowRewardedVideo();
  ASSERT_EQ(Sent(), (Strings{"videoads_show_ready", "videoads_show_notready"}));
  // adCallsBefore tells how many SDK calls preceded an event. The first event has `before`, the
  // show request takes that index, and the second event has `before` + 1, which fixes the order of
  // the three.
  EXPECT_EQ(recorder->sent[0].adCallsBefore, before);
  EXPECT_EQ(ads->Calls()[before].name, "ShowRewardedVideo");
  EXPECT_EQ(recorder->sent[1].adCallsBefore, before + 1) << "not-ready comes after the show request";
  EXPECT_TRUE(log.Contains("availability check returned False"));
  // The SDK's refusal arrives with the next frame, after the two events sent at once.
  Frames(1);
  EXPECT_EQ(Sent().back(), "videoads_show_failed");
  EXPECT_EQ(callbacks, (Strings{"video show failed No ads to show"}));

  // The placement form does not ask the SDK to show without a video.
  recorder->sent.clear();
  before = ads->Calls().size();
  video->ShowRewardedVideo(Core::AdUnits::AdPlacement{"DefaultRewardedVideo", "Reward", 1});
  EXPECT_EQ(Sent(), (Strings{"videoads_show_ready", "videoads_show_notready"}));
  EXPECT_EQ(ads->Calls().size(), before);
}

TEST_F(AdUnitsTest, RewardedVideoRoundTrip) {
  Start();
  // Capturing starts before the wait so that the change of availability to True is in the log too.
  engine::LogCapture log;
  WaitForVideo();
  video->ShowRewardedVideo(Core::AdUnits::AdPlacement{"DefaultRewardedVideo", "Reward", 1});
  Frames(1);
  // Showing uses up the loaded video, so availability drops while it is still open.
  EXPECT_FALSE(video->RewardedVideoAvailability());
  ads->GrantReward();
  ads->Click();
  ads->Close();
  Frames(1);
  // videoads_finish stands before videoads_click because it is sent for the reward, granted first,
  // and not for the close.
  EXPECT_EQ(Sent(), (Strings{"videoads_show_ready", "videoads_show", "videoads_finish", "videoads_click"}));
  EXPECT_EQ(callbacks, (Strings{"video opened", "rewarded DefaultRewardedVideo Reward 1", "video closed"}));
  for (const char* line : {"IronSourceRewardedVideo: RewardedVideoAvailabilityChangedEvent: True",
                           "IronSourceRewardedVideo: RewardedVideoAvailabilityChangedEvent: False",
                           "IronSourceRewardedVideo: RewardedVideoAdStartedEvent",
                           "IronSourceRewardedVideo: RewardedVideoAdRewardedEvent"})
    EXPECT_TRUE(log.Contains(line)) << line;
  // Video events carry the interstitial's four parameters and a `type` besides.
  EXPECT_EQ(*recorder->sent[0].param, (ParameterMap{{"song_id", "empty"},
                                                    {"song_name", "empty"},
                                                    {"screen", "empty"},
                                                    {"level", 1},
                                                    {"type", "empty"}}));
}

TEST_F(AdUnitsTest, RewardedShowFailuresAllCountAsFailed) {
  // Unlike the interstitial, the video unit makes no exception for 509: both codes end in
  // videoads_show_failed.
  for (int code : {509, 520}) {
    SCOPED_TRACE(code);
    TearDown();
    SetUp();
    callbacks.clear();
    Start();
    WaitForVideo();
    ads->Fail(code);
    recorder->sent.clear();
    video->ShowRewardedVideo();
    Frames(1);
    EXPECT_EQ(Sent(), (Strings{"videoads_show_ready", "videoads_show_failed"}));
  }
}

TEST_F(AdUnitsTest, AThrowingRewardListenerEndsQuietly) {
  Start();
  video->onVideoAdRewardedEvent() +=
      [](const std::string&, const std::string&, int) { throw std::runtime_error("no reward"); };
  WaitForVideo();
  video->ShowRewardedVideo();
  Frames(1);
  recorder->sent.clear();
  engine::LogCapture log;
  ads->GrantReward();
  EXPECT_NO_THROW(Frames(1));
  EXPECT_EQ(log.Texts(engine::LogLevel::ERROR), (Strings{"Ads Analytics error: no reward"}));
  // The finish event is sent even though a reward listener threw.
  EXPECT_EQ(Sent(), (Strings{"videoads_finish"}));
}

TEST_F(AdUnitsTest, PlacementsAndDetachingOnDestruction) {
  Start();
  auto placement = video->GetPlacement("DefaultRewardedVideo");
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->RewardName, "Reward");
  EXPECT_EQ(placement->RewardAmount, 1);
  EXPECT_FALSE(video->GetPlacement("Unknown"));
  Strings calls = AdCallNames();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ShouldTrackNetworkState"), calls.end())
      << "switched on at the unit's first frame";

  // One handler per event before the units go, so the empty lists below show that destruction
  // removed it.
  EXPECT_EQ(ads->onRewardedVideoAdRewarded.Count(), 1u);
  EXPECT_EQ(ads->onBannerAdClicked.Count(), 1u);
  runtime->Destroy(video->GetObject());
  runtime->Destroy(banner->GetObject());
  Frames(1);
  EXPECT_TRUE(ads->onRewardedVideoAdRewarded.Empty());
  EXPECT_TRUE(ads->onRewardedVideoAvailabilityChanged.Empty());
  EXPECT_TRUE(ads->onBannerAdClicked.Empty());
  // Loads still under way finish after their units are gone and must not reach them.
  EXPECT_NO_THROW(WaitForLoads());
}

TEST_F(AdUnitsTest, BannerLoadsAtThePositionAndReportsItsEvents) {
  Start();
  engine::LogCapture log;
  Core::Bootstrap::GetService<Core::AdUnits::IBannerAds>()->LoadBanner(BannerPosition::BOTTOM);
  EXPECT_TRUE(log.Contains("LoadBanner BOTTOM"));
  const auto& call = ads->Calls().back();
  EXPECT_EQ(call.name, "LoadBanner");
  EXPECT_EQ(call.params.dump(), R"({"width":320,"height":50,"position":"BOTTOM"})");
  WaitForLoads();
  EXPECT_TRUE(log.Contains("BannerAdLoadedEvent"));
  // Hiding and showing act on the loaded banner; no new load is needed to make it visible again.
  banner->HideBanner();
  EXPECT_FALSE(ads->Banner().Visible());
  banner->ShowBanner();
  EXPECT_TRUE(ads->Banner().Visible());
  ads->ClickBanner();
  Frames(1);
  // One show event precedes the click although the banner was loaded, hidden and shown again; the
  // second one follows the click, which also makes the SDK report the ad screen opening and
  // closing.
  EXPECT_EQ(Sent(), (Strings{"bannerads_show", "bannerads_click", "bannerads_show"}));
  for (const auto& sent : recorder->sent) EXPECT_FALSE(sent.param) << "banner events carry no parameters";
  for (const char* line : {"BannerAdClickedEvent", "BannerAdScreenPresentedEvent",
                           "BannerAdLeftApplicationEvent", "BannerAdScreenDismissedEvent"})
    EXPECT_TRUE(log.Contains(line)) << line;

  ads->SetReady(false);
  banner->LoadBanner(BannerPosition::TOP);
  WaitForLoads();
  EXPECT_TRUE(log.Contains("LoadBanner TOP"));
  EXPECT_TRUE(log.Contains("BannerAdLoadFailedEvent No fill"));
}

}  // namespace
}  // namespace kittest

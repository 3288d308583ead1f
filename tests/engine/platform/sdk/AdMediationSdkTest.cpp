#include "engine/platform/sdk/AdMediationSdk.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace {

using engine::AdError;
using engine::AdMediationSdk;
using engine::AdPlacementInfo;
using engine::AdUnitKind;
using Strings = std::vector<std::string>;

// Holds the runtime, a borrowed pointer to its ad system and the list of noted events. The
// handlers capture the fixture itself, so they write to whatever the current list holds.
class AdMediationSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Echo(false);
    Reset();
  }
  // A fresh runtime and stand-in, with every event noted in `events`.
  void Reset() {
    // Destroys the old runtime before building the new one, so two never exist side by side; the
    // assignment alone would construct the new one first. Clearing the events afterwards also
    // drops anything noted during that teardown.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    events.clear();
    sdk = runtime->AddSystem<AdMediationSdk>();
    // The returned handler copies the text, because the parameter is gone by the time an event
    // fires.
    auto note = [this](std::string text) { return [this, text] { events.push_back(text); }; };
    // Appends the code to the text, so code 510 reads "interstitial load failed 510".
    auto noteError = [this](std::string text) {
      return [this, text](const AdError& e) { events.push_back(text + " " + std::to_string(e.code)); };
    };
    auto notePlacement = [this](std::string text) {
      return [this, text](const AdPlacementInfo& p) {
        events.push_back(text + " " + p.placementName + " " + p.rewardName + " " +
                         std::to_string(p.rewardAmount));
      };
    };
    // The tests compare these texts literally. An event raised twice shows up as two entries, so
    // duplicates fail a test just as missing events do.
    sdk->onInterstitialAdReady += note("interstitial ready");
    sdk->onInterstitialAdLoadFailed += noteError("interstitial load failed");
    sdk->onInterstitialAdShowSucceeded += note("interstitial show succeeded");
    sdk->onInterstitialAdShowFailed += noteError("interstitial show failed");
    sdk->onInterstitialAdClicked += note("interstitial clicked");
    sdk->onInterstitialAdOpened += note("interstitial opened");
    sdk->onInterstitialAdClosed += note("interstitial closed");
    sdk->onRewardedVideoAdOpened += note("video opened");
    sdk->onRewardedVideoAdClosed += note("video closed");
    sdk->onRewardedVideoAvailabilityChanged += [this](bool available) {
      events.push_back(std::string("video available ") + (available ? "yes" : "no"));
    };
    sdk->onRewardedVideoAdStarted += note("video started");
    sdk->onRewardedVideoAdEnded += note("video ended");
    sdk->onRewardedVideoAdRewarded += notePlacement("video rewarded");
    sdk->onRewardedVideoAdShowFailed += noteError("video show failed");
    sdk->onRewardedVideoAdClicked += notePlacement("video clicked");
    sdk->onBannerAdLoaded += note("banner loaded");
    sdk->onBannerAdLoadFailed += noteError("banner load failed");
    sdk->onBannerAdClicked += note("banner clicked");
    sdk->onBannerAdScreenPresented += note("banner presented");
    sdk->onBannerAdScreenDismissed += note("banner dismissed");
    sdk->onBannerAdLeftApplication += note("banner left application");
  }

  // Asks for all four ad kinds. Rewarded videos then load without a request, so "video available
  // yes" turns up after the load delay in tests that never mention videos.
  void Init() {
    sdk->Init("secret-app-key", {AdUnitKind::REWARDED_VIDEO, AdUnitKind::INTERSTITIAL, AdUnitKind::OFFERWALL,
                                 AdUnitKind::BANNER});
  }
  // Runs frames of 0.1 s; the stand-in advances with the frame.
  void Advance(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest number of frames, so a product just under a
    // whole number doesn't lose one: 0.4 s gives 4 frames, 1.0 s gives 10.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) runtime->Frame(0.1);
  }
  // Hands over the events since the previous call, so each expectation covers only what happened
  // in between.
  Strings Take() {
    Strings taken = std::move(events);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    events.clear();
    return taken;
  }
  // Needs Init first, since loads wait for it. Everything raised during the delay is discarded,
  // including a change of video availability.
  void LoadInterstitialNow() {
    sdk->LoadInterstitial();
    Advance(AdMediationSdk::LOAD_DELAY);
    Take();
  }

  std::unique_ptr<engine::Runtime> runtime;
  AdMediationSdk* sdk = nullptr;
  Strings events;
};

// The load requested early isn't lost: it completes 0.5 s after Init, not after the request. The
// video becomes available in the same stretch, noted after the interstitial.
TEST_F(AdMediationSdkTest, InterstitialLoadCompletesAfterTheDelayAndWaitsForInitialisation) {
  sdk->LoadInterstitial();
  Advance(1.0);
  EXPECT_TRUE(Take().empty());
  Init();
  Advance(0.4);
  EXPECT_FALSE(sdk->IsInterstitialReady());
  Advance(0.1);
  EXPECT_TRUE(sdk->IsInterstitialReady());
  EXPECT_EQ(Take(), (Strings{"interstitial ready", "video available yes"}));
}

TEST_F(AdMediationSdkTest, InterstitialShowFailuresCarryTheirCode) {
  struct Case {
    const char* what;
    // Runs after Init and the first load delay, with a video already available and the event list
    // empty.
    std::function<void()> setUp;
    int code;
  };
  const Case cases[] = {
      {"nothing loaded", [] {}, AdMediationSdk::NO_ADS_TO_SHOW},
      {"told to fail",
       [this] {
         LoadInterstitialNow();
         // Has to follow the load, because a failure code set earlier would make the load itself
         // fail. The loaded interstitial doesn't prevent the 777.
         sdk->Fail(777);
       },
       777},
      {"a video on screen",
       [this] {
         LoadInterstitialNow();
         sdk->ShowRewardedVideo();
         // The video reaches the screen only in this frame; its opening events are then dropped so
         // that the interstitial's failure stands alone.
         runtime->Frame(0.1);
         Take();
         ASSERT_TRUE(sdk->Showing());
       },
       AdMediationSdk::SHOW_IN_PROGRESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once per test, not per case, so without this a set failure code or an open video
    // would leak into the next case. The case functions read the new pointer through the fixture.
    Reset();
    Init();
    Advance(AdMediationSdk::LOAD_DELAY);
    Take();
    c.setUp();
    sdk->ShowInterstitial();
    EXPECT_TRUE(events.empty()) << "nothing is raised inside the call";
    runtime->Frame(0.1);
    EXPECT_EQ(Take(), (Strings{"interstitial show failed " + std::to_string(c.code)}));
  }
}

TEST_F(AdMediationSdkTest, InterstitialShowsUntilClosed) {
  Init();
  LoadInterstitialNow();
  sdk->ShowInterstitial("Level_End");
  runtime->Frame(0.1);
  EXPECT_EQ(Take(), (Strings{"interstitial opened", "interstitial show succeeded"}));
  ASSERT_TRUE(sdk->Showing());
  EXPECT_EQ(sdk->Showing()->kind, engine::AdKind::INTERSTITIAL);
  EXPECT_EQ(sdk->Showing()->placement, "Level_End");
  // Showing used up the loaded interstitial; another show needs another load.
  EXPECT_FALSE(sdk->IsInterstitialReady());
  EXPECT_FALSE(sdk->GrantReward());
  EXPECT_TRUE(sdk->Click());
  EXPECT_TRUE(sdk->Close());
  // The second Close is refused and adds no second "closed" event.
  EXPECT_FALSE(sdk->Close());
  runtime->Frame(0.1);
  EXPECT_EQ(Take(), (Strings{"interstitial clicked", "interstitial closed"}));
  EXPECT_FALSE(sdk->Showing());
}

TEST_F(AdMediationSdkTest, ReadinessDecidesWhatLoadsAnswer) {
  Init();
  Advance(AdMediationSdk::LOAD_DELAY);
  LoadInterstitialNow();
  sdk->SetReady(false);  // withdraws the loaded interstitial and the available video
  EXPECT_FALSE(sdk->IsInterstitialReady());
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
  sdk->LoadInterstitial();
  Advance(AdMediationSdk::LOAD_DELAY);
  EXPECT_EQ(Take(), (Strings{"video available no", "interstitial load failed 510"}));

  // The chosen code replaces the 510 of the unready state and applies to more than one load. Video
  // availability is already off, so no event repeats it.
  sdk->Fail(42);
  sdk->LoadInterstitial();
  sdk->LoadBanner(engine::STANDARD_BANNER, engine::AdPosition::BOTTOM);
  Advance(AdMediationSdk::LOAD_DELAY);
  EXPECT_EQ(Take(), (Strings{"interstitial load failed 42", "banner load failed 42"}));

  // Becoming ready also ends the forced failure, and the video returns without a request.
  sdk->SetReady(true);
  sdk->LoadInterstitial();
  Advance(AdMediationSdk::LOAD_DELAY);
  EXPECT_EQ(Take(), (Strings{"interstitial ready", "video available yes"}));
}

TEST_F(AdMediationSdkTest, RewardedVideoPlaysGrantsAndReloads) {
  Init();
  Advance(0.4);
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
  Advance(0.1);
  EXPECT_EQ(Take(), (Strings{"video available yes"}));

  sdk->ShowRewardedVideo();
  EXPECT_TRUE(sdk->IsRewardedVideoAvailable()) << "availability changes when the video opens";
  runtime->Frame(0.1);
  EXPECT_EQ(Take(), (Strings{"video opened", "video available no", "video started"}));
  ASSERT_TRUE(sdk->Showing());
  EXPECT_EQ(sdk->Showing()->kind, engine::AdKind::REWARDED_VIDEO);
  Advance(1.0);
  // The 1.1 s are the opening frame plus the ten frames of the advance; the tolerance absorbs the
  // summing of 0.1.
  EXPECT_NEAR(sdk->Showing()->countdown, AdMediationSdk::REWARDED_LENGTH - 1.1, 1e-9);
  Advance(AdMediationSdk::REWARDED_LENGTH);
  EXPECT_TRUE(Take().empty()) << "headless, only GrantReward rewards";

  EXPECT_TRUE(sdk->GrantReward());
  // A video grants its reward once.
  EXPECT_FALSE(sdk->GrantReward());
  EXPECT_TRUE(sdk->Close());
  Advance(AdMediationSdk::LOAD_DELAY + 0.1);  // the next video starts loading on the frame after closing
  EXPECT_EQ(Take(), (Strings{"video ended", "video rewarded DefaultRewardedVideo Reward 1", "video closed",
                             "video available yes"}));
}

TEST_F(AdMediationSdkTest, AutoRewardGrantsAtTheEndOfTheCountdown) {
  sdk->AutoReward(true);
  Init();
  Advance(AdMediationSdk::LOAD_DELAY);
  sdk->ShowRewardedVideo("NoSuchPlacement");  // shows the default placement
  // Stops half a second short of the end, so that Take drops the opening events but not the
  // reward. The next second crosses the end, and the video stays on screen because nobody closed
  // it.
  Advance(AdMediationSdk::REWARDED_LENGTH - 0.5);
  EXPECT_EQ(sdk->Showing()->placement, AdMediationSdk::DEFAULT_PLACEMENT);
  Take();
  Advance(1.0);
  EXPECT_EQ(Take(), (Strings{"video ended", "video rewarded DefaultRewardedVideo Reward 1"}));
  EXPECT_TRUE(sdk->Showing()->rewarded);
}

TEST_F(AdMediationSdkTest, RewardedVideoWithoutAvailabilityFailsWith509) {
  // Unlike a load, a show before Init doesn't wait but fails in the next frame. Afterwards
  // availability never changes from off, so no event follows.
  sdk->ShowRewardedVideo();
  runtime->Frame(0.1);
  EXPECT_EQ(Take(), (Strings{"video show failed 509"}));
  Init();
  sdk->SetReady(false);
  Advance(1.0);
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
  EXPECT_TRUE(Take().empty());
}

TEST_F(AdMediationSdkTest, BannerLoadsShowsHidesAndClicks) {
  sdk->LoadBanner(engine::STANDARD_BANNER, engine::AdPosition::TOP);
  Advance(1.0);
  EXPECT_FALSE(sdk->Banner().loaded) << "waits for initialisation";
  EXPECT_FALSE(sdk->ClickBanner());
  // Asks for banners alone, which keeps video events out of the list.
  sdk->Init("key", {AdUnitKind::BANNER});
  Advance(AdMediationSdk::LOAD_DELAY);
  EXPECT_EQ(Take(), (Strings{"banner loaded"}));
  EXPECT_TRUE(sdk->Banner().Visible());
  EXPECT_EQ(sdk->Banner().position, engine::AdPosition::TOP);
  EXPECT_EQ(sdk->Banner().size.height, engine::STANDARD_BANNER.height);
  sdk->HideBanner();
  EXPECT_FALSE(sdk->Banner().Visible());
  EXPECT_FALSE(sdk->ClickBanner());
  // Hiding keeps the banner loaded, so it can be displayed again without a second load.
  sdk->DisplayBanner();
  EXPECT_TRUE(sdk->ClickBanner());
  runtime->Frame(0.1);
  EXPECT_EQ(Take(),
            (Strings{"banner clicked", "banner presented", "banner left application", "banner dismissed"}));
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable()) << "no rewarded videos were asked for";
}

TEST_F(AdMediationSdkTest, PlacementInformation) {
  // Looking up an unknown placement yields nothing, whereas showing a video with one falls back to
  // the default.
  auto known = sdk->GetPlacementInfo(AdMediationSdk::DEFAULT_PLACEMENT);
  ASSERT_TRUE(known);
  EXPECT_EQ(known->rewardName, "Reward");
  EXPECT_EQ(known->rewardAmount, 1);
  EXPECT_FALSE(sdk->GetPlacementInfo("Unknown"));
}

TEST_F(AdMediationSdkTest, CallsAreRecordedWithoutTheApplicationKey) {
  sdk->SetConsent(true);
  Init();
  sdk->ShowInterstitial("Menu");
  sdk->OnApplicationPause(true);
  auto json = sdk->CallsJson();
  // Compares the whole text, so the order of calls and their parameters counts. The show is
  // recorded although nothing was loaded, and the key is absent from Init's parameters.
  EXPECT_EQ(json.dump(),
            R"([{"name":"SetConsent","params":{"consent":true}},)"
            R"({"name":"Init","params":{"adUnits":["REWARDED_VIDEO","INTERSTITIAL","OFFERWALL","BANNER"]}},)"
            R"({"name":"ShowInterstitial","params":{"placement":"Menu"}},)"
            R"({"name":"OnApplicationPause","params":{"paused":true}}])");
  EXPECT_EQ(sdk->AppKey(), "secret-app-key");
  EXPECT_TRUE(sdk->Paused());
}

}  // namespace

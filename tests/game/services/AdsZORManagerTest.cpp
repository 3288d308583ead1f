/*
 * Runs the ads facade against the service kit and a fake ad SDK, following each request from the
 * facade through the kit's units to the SDK and back as events. SDK results reach the facade's
 * handlers on the next frame, which is why a frame follows each show, reward or close before its
 * effect is checked. The tests watch four things: recorded SDK calls, log lines, sound changes and
 * how often the earned and cancel actions ran.
 */
#include "game/services/AdsZORManager.hpp"

#include <gtest/gtest.h>

#include "ServicesFixture.hpp"
#include "game/servicekit/Ironsrc/IronSourceInterstitial.hpp"
#include "game/servicekit/Ironsrc/IronSourceRewardedVideo.hpp"

namespace servicestest {
namespace {

using Velimoro::PylonKit::Core::Bootstrap;
using Velimoro::PylonKit::Ironsrc::IronSourceInterstitial;
using Velimoro::PylonKit::Ironsrc::IronSourceRewardedVideo;

class AdsZORManagerTest : public ServicesFixture {
 protected:
  // The kit and the facade after their first frame.
  void Start(bool withKit = true) {
    // The kit comes first so that its units exist when the facade has its first frame and attaches
    // its handlers.
    if (withKit) CreateBootstrap();
    facade = runtime->CreateObject("Ads")->AddComponent<game::AdsZORManager>();
    Frames(1);
    video = Bootstrap::GetService<IronSourceRewardedVideo>();
    interstitial = Bootstrap::GetService<IronSourceInterstitial>();
  }
  // The actions count instead of setting a flag, so an action that runs twice shows up as 2.
  void ShowRewarded() {
    facade->ShowRewardedVideo([this] { ++earned; }, [this] { ++canceled; });
  }
  // How many handlers each of the six unit events holds.
  std::vector<std::size_t> HandlerCounts() const {
    // The first three belong to the rewarded video and the last three to the interstitial. Both
    // units are dereferenced, so a test must start with the kit before calling this.
    return {video->onVideoAdRewardedEvent().Count(),
            video->onVideoAdsClosedEvent().Count(),
            video->onVideoAdShowFailedEvent().Count(),
            interstitial->onInterstitialAdClosedEvent().Count(),
            interstitial->onInterstitialAdShowSucceededEvent().Count(),
            interstitial->onInterstitialAdShowFailedEvent().Count()};
  }

  // As a member it is already capturing when Start runs, so messages from the facade's first frame
  // are included.
  engine::LogCapture log;
  game::AdsZORManager* facade = nullptr;
  IronSourceRewardedVideo* video = nullptr;
  IronSourceInterstitial* interstitial = nullptr;
  int earned = 0;
  int canceled = 0;
};

TEST_F(AdsZORManagerTest, EveryThirdResultShowsAnInterstitialMutedUntilItCloses) {
  Start();
  WaitForLoads();
  ASSERT_TRUE(interstitial->IsInterstitialReady());
  EXPECT_EQ(AdCalls("LoadInterstitial"), 1u);  // the first one, from the first frame

  // The counter goes to 1 and 2 here, and neither is a multiple of three, so nothing is shown or
  // muted.
  facade->Showintersitial();
  facade->Showintersitial();
  EXPECT_EQ(AdCalls("ShowInterstitial"), 0u);
  EXPECT_TRUE(sound.empty());

  facade->Showintersitial();
  EXPECT_TRUE(log.Contains("_ShowInterstitialAds: service isInterstitialReadyTrue"));
  EXPECT_EQ(AdCalls("ShowInterstitial"), 1u);
  // The sound is muted by the call itself, before the SDK has reported success; that report is
  // handled in the frame below.
  EXPECT_EQ(sound, (Strings{"muted for interstitial"}));
  Frames(1);
  EXPECT_TRUE(log.Contains("IntersitialSuccess: service success"));

  ads->Close();
  Frames(1);
  EXPECT_TRUE(log.Contains("IntersitialSuccess: service closed"));
  EXPECT_EQ(sound, (Strings{"muted for interstitial", "unmuted after interstitial"}));
  EXPECT_EQ(AdCalls("LoadInterstitial"), 2u);  // the next one is requested on closing

  // The second interstitial has to finish loading before the counter reaches 6. Calls 4 and 5 show
  // nothing and call 6 does; the counter is not reset after a show.
  WaitForLoads();
  for (int i = 4; i <= 6; ++i) facade->Showintersitial();
  EXPECT_EQ(facade->counterIntersitial, 6);
  EXPECT_EQ(AdCalls("ShowInterstitial"), 2u);
}

TEST_F(AdsZORManagerTest, AnInterstitialNotReadyIsStillAskedForAndItsFailureKeepsTheSound) {
  // Set before the start so that the very first load already ends without an ad.
  ads->SetReady(false);
  Start();
  WaitForLoads();
  for (int i = 0; i < 3; ++i) facade->Showintersitial();
  EXPECT_TRUE(log.Contains("_ShowInterstitialAds: service isInterstitialReadyFalse"));
  EXPECT_TRUE(log.Contains("_ShowInterstitialAds: service == NULL isInterstitialReadyFalse"));
  // The first load came from the first frame; the third call found nothing ready and asked for
  // another, giving 2.
  EXPECT_EQ(AdCalls("LoadInterstitial"), 2u);
  EXPECT_EQ(AdCalls("ShowInterstitial"), 1u);
  Frames(1);
  EXPECT_TRUE(log.Contains("IntersitialSuccess: service failed"));
  // Nothing was muted because no ad was ready, so the failure has nothing to restore.
  EXPECT_TRUE(sound.empty());
}

TEST_F(AdsZORManagerTest, ARewardedVideoRunsTheEarnedActionOnceHoweverOftenItWasChecked) {
  ads->SetReady(false);
  Start();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(facade->CheckRewardedVideo());
  // Five checks must leave one handler on each event. If a check attached its own, one reward
  // would run the earned action several times.
  EXPECT_EQ(HandlerCounts(), (std::vector<std::size_t>{1, 1, 1, 1, 1, 1}));

  ads->SetReady(true);
  WaitForLoads();
  ASSERT_TRUE(facade->CheckRewardedVideo());
  ShowRewarded();
  EXPECT_EQ(sound, (Strings{"muted for ads"}));
  Frames(1);
  // The reward is granted while the video is showing, so the show needs its own frame first; the
  // reward then reaches the facade on the following frame.
  ASSERT_TRUE(ads->GrantReward());
  Frames(1);
  EXPECT_EQ(earned, 1);
  EXPECT_TRUE(log.Contains("VideoAdRewardedEvent: service rewarded"));

  ads->Close();
  Frames(1);
  EXPECT_TRUE(log.Contains("VideoAdsClosedEvent: service closed"));
  // Closing after a reward must neither repeat the earned action nor count as a cancel.
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(canceled, 0);
  EXPECT_EQ(sound, (Strings{"muted for ads"}));  // closing does not restore the beat sounds
}

TEST_F(AdsZORManagerTest, ARewardedVideoThatFailsToShowRunsTheCancelAction) {
  Start();
  WaitForLoads();
  // The failure is set after the load, so the video is available when asked for and fails only
  // while being shown.
  ads->Fail(engine::AdMediationSdk::NO_ADS_TO_SHOW);
  ShowRewarded();
  Frames(1);
  EXPECT_EQ(canceled, 1);
  EXPECT_EQ(earned, 0);
  EXPECT_TRUE(log.Contains("VideoAdsFailedEvent: service failed"));
}

TEST_F(AdsZORManagerTest, NothingIsStoredOrRunWithoutAShownVideo) {
  ads->SetReady(false);
  Start();
  // Callbacks before any show find no action.
  video->onVideoAdRewardedEvent().Invoke("DefaultRewardedVideo", "Reward", 1);
  video->onVideoAdShowFailedEvent().Invoke("no video");
  // A show while nothing is available keeps neither action.
  ShowRewarded();
  // Invoking the events directly needs no frame. A stored action would change the sum below,
  // whichever of the two it was.
  video->onVideoAdRewardedEvent().Invoke("DefaultRewardedVideo", "Reward", 1);
  video->onVideoAdShowFailedEvent().Invoke("no video");
  EXPECT_EQ(earned + canceled, 0);
  EXPECT_FALSE(facade->actionEarnReward);
  EXPECT_EQ(AdCalls("ShowRewardedVideo"), 0u);
  EXPECT_TRUE(sound.empty());
}

TEST_F(AdsZORManagerTest, TheBannerLoadsAtTheBottomAndHidesAndShowsThroughItsUnit) {
  Start();
  // The log names a unit by its object name followed by the full type name in parentheses.
  const std::string unit = "IronsourceBanner (Velimoro.PylonKit.Ironsrc.IronsourceBanner)";
  EXPECT_TRUE(log.Contains("LoadBanner: service " + unit));
  // The banner is requested by the facade's first frame, without a call from the test. Stopping on
  // a wrong count keeps the search below from ending without a match.
  ASSERT_EQ(AdCalls("LoadBanner"), 1u);
  auto load =
      std::find_if(ads->Calls().begin(), ads->Calls().end(), [](auto& c) { return c.name == "LoadBanner"; });
  EXPECT_EQ(load->params["position"], "BOTTOM");
  facade->HideBanner();
  EXPECT_TRUE(log.Contains("HideBanner: service " + unit));
  facade->ShowBanner();
  EXPECT_TRUE(log.Contains("ShowBanner: service" + unit));
  EXPECT_EQ(AdCalls("HideBanner"), 1u);
  // Showing a hidden banner displays the loaded one again instead of requesting another.
  EXPECT_EQ(AdCalls("DisplayBanner"), 1u);
}

TEST_F(AdsZORManagerTest, DestroyingTheFacadeDetachesEveryHandler) {
  Start();
  EXPECT_EQ(HandlerCounts(), (std::vector<std::size_t>{1, 1, 1, 1, 1, 1}));
  // The units outlive the facade, so a handler left attached would call into a destroyed object.
  // The frame lets the destruction finish before the handlers are counted.
  runtime->Destroy(facade->GetObject());
  Frames(1);
  EXPECT_EQ(HandlerCounts(), (std::vector<std::size_t>{0, 0, 0, 0, 0, 0}));
  video->onVideoAdRewardedEvent().Invoke("DefaultRewardedVideo", "Reward", 1);  // reaches nothing freed
}

TEST_F(AdsZORManagerTest, WithoutTheKitEveryCallIsHarmless) {
  Start(false);
  EXPECT_FALSE(facade->CheckRewardedVideo());
  ShowRewarded();
  EXPECT_FALSE(facade->actionEarnReward);
  for (int i = 0; i < 3; ++i) facade->Showintersitial();
  EXPECT_EQ(facade->counterIntersitial, 3);
  facade->HideBanner();
  facade->ShowBanner();  // falls back to loading the banner
  // One attempt comes from the first frame and one from ShowBanner. The message is logged even
  // though there is no unit to name, while hiding logs nothing.
  EXPECT_EQ(log.Count("LoadBanner: service "), 2u);
  EXPECT_FALSE(log.Contains("HideBanner"));
  EXPECT_TRUE(sound.empty());
  EXPECT_TRUE(ads->Calls().empty());
}

}  // namespace
}  // namespace servicestest

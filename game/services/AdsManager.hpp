#pragma once
// The older ads manager, with no ad network attached: its requests and shows do nothing. Its
// notification handlers only set flags, which every frame turns into the reward actions and the
// pausing and resuming of the game's audio, on the main thread. Nothing in the game subscribes the
// handlers or calls the requests; the platform SDK controller only holds a reference to it.
#include <functional>
#include <string>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"

namespace game {

// What an ad-network notification carries besides its sender.
struct AdEventArgs {
  std::string message;
};

class AdsManager : public engine::Behaviour {
 public:
  // Application and ad unit identifiers per platform (editor values).
  std::string APP_ID_ANDROID;
  std::string BANNER_ANDROID;
  std::string INTERSTITIAL_ANDROID;
  std::string REWARDED_VIDEO_ANDROID;
  std::string APP_ID_IOS;
  std::string BANNER_IOS;
  std::string INTERSTITIAL_IOS;
  std::string REWARDED_VIDEO_IOS;
  std::function<void()> actionEarnReward;
  std::function<void()> actionCancelReward;
  int intCount = 0;
  bool claimRewarded = false;
  bool closeRewarded = false;
  bool adsOpened = false;
  bool adsClosed = false;

  ENGINE_REFLECT(AdsManager, APP_ID_ANDROID, BANNER_ANDROID, INTERSTITIAL_ANDROID, REWARDED_VIDEO_ANDROID,
                 APP_ID_IOS, BANNER_IOS, INTERSTITIAL_IOS, REWARDED_VIDEO_IOS)

  void RequestBanner() {}
  void ShowBanner() {}
  void HideBanner() {}
  void RequestInterstitial() {}
  void ShowInterstitial() {}
  bool IsLoadedInterstitial() const { return false; }
  void RequestRewardedVideo() {}
  void ShowRewardedVideo(std::function<void()> earned, std::function<void()> cancelled);
  bool IsRewardedVideoReady() const { return true; }
  // Pauses all game audio when true, resumes it when false.
  void DisableSoundForAds(bool isDisable);

  void HandleUserEarnedReward(const void* sender, const AdEventArgs& args);
  void HandleRewardedOnAdClosed(const void* sender, const AdEventArgs& args);
  void HandleRewardedOnAdFailedToLoad(const void* sender, const AdEventArgs& args);
  void HandleRewardedOnAdFailedToShow(const void* sender, const AdEventArgs& args);
  void HandleOnBannerAdLoaded(const void* sender, const AdEventArgs& args);
  void HandleOnInterstitialAdClosed(const void* sender, const AdEventArgs& args);
  void HandleOnAdLoaded(const void* sender, const AdEventArgs& args);
  void HandleOnAdOpened(const void* sender, const AdEventArgs& args);
  void HandleOnAdClosed(const void* sender, const AdEventArgs& args);
  void HandleOnAdLeavingApplication(const void* sender, const AdEventArgs& args);

  // Turns the flags set by the handlers into actions.
  void OnFrame() override;
};

}  // namespace game

#pragma once
// The one place where the game touches advertisements: a banner during play, an interstitial on
// every third result screen and rewarded videos for retries. It reaches the kit's three ad units
// only through Bootstrap::GetService of their contracts, mutes the level's beat sounds around
// full-screen ads, and turns the rewarded unit's callbacks into the two actions the result screen
// hands over. Every step is traced through KVX::Log.
#include <functional>
#include <string>

#include "engine/core/Component.hpp"

namespace game {

class AdsZORManager : public engine::Behaviour {
 public:
  std::function<void()> actionEarnReward;    // the reward of the current rewarded video
  std::function<void()> actionCancelReward;  // when the current rewarded video fails to show
  int counterIntersitial = 0;                // Showintersitial calls in this run

  // How the facade reaches the current level's beat sounds: the level controller's
  // SoundMutedForAds() and SoundMutedForInterstitial(value). The game wires them; unset, nothing.
  static inline std::function<void()> soundMutedForAds;
  static inline std::function<void(bool)> soundMutedForInterstitial;

  void LoadVideoAds();
  void LoadIntersitital();
  void LoadBanner();
  // Shows a rewarded video if one is available; otherwise neither action is kept or run.
  void ShowRewardedVideo(std::function<void()> earned, std::function<void()> canceled);
  bool CheckRewardedVideo();
  // A full-screen advertisement covers the game: nothing beneath it takes a press or the back key.
  static bool FullScreenAdShowing();
  void HideBanner();
  void ShowBanner();
  // Counts result screens; every third one shows an interstitial.
  void Showintersitial();
  void _LoadIntersitial();
  void _ShowInterstitialAds();

  // The rewarded unit's callbacks.
  void VideoAdRewardedEvent(const std::string& placementName, const std::string& rewardName,
                            int rewardAmount);
  void VideoAdsClosedEvent();
  void VideoAdsFailedEvent(const std::string& text);
  // The interstitial unit's callbacks.
  void IntersitialSuccess();
  void IntersitialFailed(const std::string& text);
  void IntersitialClosed();

  void OnFirstFrame() override;
  // Detaches every handler it attached.
  void OnDestroy() override;
};

}  // namespace game

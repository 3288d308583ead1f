/*
 * Collects ad events as flags and acts on them once per frame. The handlers for rewards and
 * closings only record what happened; OnFrame then runs the reward or cancel action, switches the
 * audio and clears the flags. The remaining handlers log or do nothing.
 */
#include "game/services/AdsManager.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "game/core/KVX.hpp"

namespace game {
namespace {

void PauseAllAudio(bool paused) {
  if (auto* audio = engine::AudioSystem::Current()) audio->Paused(paused);
}

}  // namespace

void AdsManager::ShowRewardedVideo(std::function<void()>, std::function<void()>) {}

void AdsManager::DisableSoundForAds(bool isDisable) {
  PauseAllAudio(isDisable);
}

void AdsManager::HandleUserEarnedReward(const void*, const AdEventArgs&) {
  // Only remembered here; the action runs in OnFrame once the ad has closed.
  claimRewarded = true;
}

void AdsManager::HandleRewardedOnAdClosed(const void*, const AdEventArgs&) {
  closeRewarded = true;
  adsClosed = true;
}

void AdsManager::HandleRewardedOnAdFailedToLoad(const void*, const AdEventArgs&) {}

void AdsManager::HandleRewardedOnAdFailedToShow(const void*, const AdEventArgs&) {}

void AdsManager::HandleOnBannerAdLoaded(const void*, const AdEventArgs&) {}

void AdsManager::HandleOnInterstitialAdClosed(const void*, const AdEventArgs&) {
  KVX::Log("HandleAdClosed event received");
  adsClosed = true;
}

void AdsManager::HandleOnAdLoaded(const void*, const AdEventArgs&) {
  KVX::Log("HandleAdLoaded event received");
}

void AdsManager::HandleOnAdOpened(const void*, const AdEventArgs&) {
  KVX::Log("HandleAdOpened event received");
}

void AdsManager::HandleOnAdClosed(const void*, const AdEventArgs&) {
  KVX::Log("HandleAdClosed event received");
}

void AdsManager::HandleOnAdLeavingApplication(const void*, const AdEventArgs&) {
  KVX::Log("HandleAdLeavingApplication event received");
}

void AdsManager::OnFrame() {
  // The closing decides the outcome: with claimRewarded set, the earn action runs, otherwise the
  // cancel action. Either action may be unset, and the flags are cleared all the same.
  if (closeRewarded) {
    if (claimRewarded) {
      if (actionEarnReward) actionEarnReward();
      claimRewarded = false;
    } else if (actionCancelReward) {
      actionCancelReward();
    }
    closeRewarded = false;
  }
  if (adsOpened) {
    adsOpened = false;
    PauseAllAudio(true);
  }
  // Handled after the opening, so when both flags are set in one frame the audio ends up playing.
  if (adsClosed) {
    adsClosed = false;
    PauseAllAudio(false);
  }
}

}  // namespace game

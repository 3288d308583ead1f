/*
 * Abstract contract for loading and showing interstitials, with outcomes reported through events
 * rather than return values. Showing returns void, so a caller learns of success, failure or
 * closing by subscribing.
 */
#pragma once
// Interstitials.
#include <string>
#include <string_view>

#include "engine/core/Event.hpp"
#include "game/servicekit/Core/AdUnits/AdsContext.hpp"

namespace Velimoro::PylonKit::Core::AdUnits {

class IInterstitialAds {
 public:
  virtual ~IInterstitialAds() = default;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowInterstitial(std::string_view placementName) = 0;
  virtual void LogFullAds(std::string_view eventName) = 0;
  // This and the event accessors return references, so an implementation has to keep those objects
  // alive beyond the call.
  virtual AdsContext& Context() = 0;
  // The SDK's error description.
  virtual engine::Event<const std::string&>& onInterstitialAdLoadFailedEvent() = 0;
  virtual engine::Event<const std::string&>& onInterstitialAdShowFailedEvent() = 0;
  virtual engine::Event<>& onInterstitialAdShowSucceededEvent() = 0;
  virtual engine::Event<>& onInterstitialAdReadyEvent() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual engine::Event<>& onInterstitialAdClosedEvent() = 0;
};

}  // namespace Velimoro::PylonKit::Core::AdUnits

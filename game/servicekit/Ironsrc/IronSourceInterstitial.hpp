#pragma once
// The interstitial ad unit over the ad-mediation SDK: turns the SDK's interstitial events into the
// kit's callbacks and into interstitial analytics events. Readiness and the loaded ad belong to the
// SDK. The unit listens to the SDK only while it is enabled.
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "game/servicekit/Core/AdUnits/AdsContext.hpp"
#include "game/servicekit/Core/AdUnits/IInterstitialAds.hpp"

namespace Velimoro::PylonKit::Ironsrc {

class IronSourceInterstitial : public engine::Behaviour, public Core::AdUnits::IInterstitialAds {
 public:
  static constexpr int NO_ADS_TO_SHOW = 509;  // the SDK's code for a show with nothing ready

  void LoadInterstitial() override;
  void ShowInterstitial() override;
  void ShowInterstitial(std::string_view placementName) override;
  void LogFullAds(std::string_view eventName) override;
  Core::AdUnits::AdsContext& Context() override { return m_context; }
  bool IsInterstitialReady() const override;

  engine::Event<const std::string&>& onInterstitialAdLoadFailedEvent() override { return loadFailed_; }
  engine::Event<>& onInterstitialAdShowSucceededEvent() override { return showSucceeded_; }
  engine::Event<const std::string&>& onInterstitialAdShowFailedEvent() override { return showFailed_; }
  engine::Event<>& onInterstitialAdClosedEvent() override { return closed_; }
  engine::Event<>& onInterstitialAdReadyEvent() override { return ready_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const engine::AdError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const engine::AdError& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();

  engine::Event<const std::string&> loadFailed_;
  engine::Event<> showSucceeded_;
  engine::Event<const std::string&> showFailed_;
  engine::Event<> closed_;
  engine::Event<> ready_;
  Core::AdUnits::AdsContext m_context;
  engine::AdMediationSdk* sdk_ = nullptr;  // the SDK listened to while enabled
};

}  // namespace Velimoro::PylonKit::Ironsrc

#pragma once
// The banner ad unit over the ad-mediation SDK: a standard-size banner at the top or bottom of the
// screen, hidden and shown again on request. The SDK owns the banner and its visibility; the unit
// logs the SDK's banner events and listens from its first frame until it is destroyed.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "game/servicekit/Core/AdUnits/IBannerAds.hpp"

namespace Velimoro::PylonKit::Ironsrc {

class IronsourceBanner : public engine::Behaviour, public Core::AdUnits::IBannerAds {
 public:
  std::string EVENT_BANNER_ADS_SHOW = "bannerads_show";  // sent on a load request and a presented screen
  std::string EVENT_BANNER_CLICK = "bannerads_click";

  void LoadBanner(Core::AdUnits::BannerPosition position) override;
  void HideBanner() override;
  void ShowBanner() override;

  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void BannerAdLoadedEvent();
  void BannerAdLoadFailedEvent(const engine::AdError& error);
  void BannerAdClickedEvent();
  void BannerAdScreenPresentedEvent();
  void BannerAdScreenDismissedEvent();
  void BannerAdLeftApplicationEvent();
  // Through the provider's event without parameters, when there is a provider.
  void Send(const std::string& eventName);

  engine::AdMediationSdk* sdk_ = nullptr;  // the SDK listened to
};

}  // namespace Velimoro::PylonKit::Ironsrc

#pragma once
// The rewarded-video ad unit over the ad-mediation SDK: tracks availability from the SDK's reports,
// passes the earned reward to the game and sends the rewarded-video analytics events. It listens to
// the SDK from its first frame until it is destroyed.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "game/servicekit/Core/AdUnits/AdPlacement.hpp"
#include "game/servicekit/Core/AdUnits/AdsContext.hpp"
#include "game/servicekit/Core/AdUnits/IVideoAds.hpp"

namespace Velimoro::PylonKit::Ironsrc {

class IronSourceRewardedVideo : public engine::Behaviour, public Core::AdUnits::IVideoAds {
 public:
  // Shows a video and only then asks whether one was available.
  void ShowRewardedVideo() override;
  // Shows the placement's video when one is available.
  void ShowRewardedVideo(const Core::AdUnits::AdPlacement& adPlacement) override;
  bool RewardedVideoAvailability() const override { return availability_; }
  void LogVideoAds(std::string_view eventName) override;
  Core::AdUnits::AdsContext& Context() override { return m_context; }
  engine::Event<>& onVideoAdsOpenedEvent() override { return opened_; }
  engine::Event<>& onVideoAdsClosedEvent() override { return closed_; }
  engine::Event<const std::string&, const std::string&, int>& onVideoAdRewardedEvent() override {
    return rewarded_;
  }
  engine::Event<const std::string&>& onVideoAdShowFailedEvent() override { return showFailed_; }
  std::optional<Core::AdUnits::AdPlacement> GetPlacement(std::string_view placementName) override;

  // Passed nowhere.
  const std::string& DynamicUserId() const { return dynamicUserId_; }
  void DynamicUserId(std::string id) { dynamicUserId_ = std::move(id); }

  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent(const engine::AdPlacementInfo& placement);
  void RewardedVideoAdShowFailedEvent(const engine::AdError& error);
  void RewardedVideoAdClickedEvent(const engine::AdPlacementInfo& placement);
  void LogNotAvailable();

  Core::AdUnits::AdsContext m_context;
  engine::Event<> opened_;
  engine::Event<> closed_;
  engine::Event<const std::string&, const std::string&, int> rewarded_;
  engine::Event<const std::string&> showFailed_;
  std::string dynamicUserId_;
  bool availability_ = false;
  engine::AdMediationSdk* sdk_ = nullptr;  // the SDK listened to
};

}  // namespace Velimoro::PylonKit::Ironsrc

/*
 * Abstract contract for showing rewarded videos, with or without a given placement. Showing
 * returns nothing; opening, closing, the reward and a failure each arrive through their own event.
 */
#pragma once
// Rewarded videos.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.hpp"
#include "game/servicekit/Core/AdUnits/AdPlacement.hpp"
#include "game/servicekit/Core/AdUnits/AdsContext.hpp"

namespace Velimoro::PylonKit::Core::AdUnits {

class IVideoAds {
 public:
  virtual ~IVideoAds() = default;
  virtual void ShowRewardedVideo() = 0;
  virtual void ShowRewardedVideo(const AdPlacement& adPlacement) = 0;
  virtual bool RewardedVideoAvailability() const = 0;
  virtual void LogVideoAds(std::string_view eventName) = 0;
  virtual AdsContext& Context() = 0;
  virtual engine::Event<>& onVideoAdsOpenedEvent() = 0;
  // Closing and rewarding are separate events, so a grant belongs on the rewarded one.
  virtual engine::Event<>& onVideoAdsClosedEvent() = 0;
  // Placement name, reward name, reward amount.
  virtual engine::Event<const std::string&, const std::string&, int>& onVideoAdRewardedEvent() = 0;
  // The SDK's error description.
  virtual engine::Event<const std::string&>& onVideoAdShowFailedEvent() = 0;
  // The optional result lets an implementation answer that it has no placement of that name.
  virtual std::optional<AdPlacement> GetPlacement(std::string_view placementName) = 0;
};

}  // namespace Velimoro::PylonKit::Core::AdUnits

/*
 * Abstract contract for banners: the position is given when loading, while hiding and showing take
 * none.
 */
#pragma once
// The banner.
#include "game/servicekit/Core/AdUnits/BannerPosition.hpp"

namespace Velimoro::PylonKit::Core::AdUnits {

class IBannerAds {
 public:
  virtual ~IBannerAds() = default;
  virtual void LoadBanner(BannerPosition position) = 0;
  virtual void HideBanner() = 0;
  virtual void ShowBanner() = 0;
};

}  // namespace Velimoro::PylonKit::Core::AdUnits

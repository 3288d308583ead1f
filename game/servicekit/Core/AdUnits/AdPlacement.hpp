#pragma once
// A rewarded-video placement: its name and the reward it grants.
#include <string>

namespace Velimoro::PylonKit::Core::AdUnits {

struct AdPlacement {
  std::string PlacementName;
  std::string RewardName;
  int RewardAmount = 0;
};

}  // namespace Velimoro::PylonKit::Core::AdUnits

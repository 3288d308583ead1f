/*
 * Gives a banner's two possible positions and their text form.
 */
#pragma once

namespace Velimoro::PylonKit::Core::AdUnits {

enum class BannerPosition { TOP = 1, BOTTOM = 2 };

// Every value other than TOP yields "BOTTOM".
inline const char* BannerPositionName(BannerPosition position) {
  return position == BannerPosition::TOP ? "TOP" : "BOTTOM";
}

}  // namespace Velimoro::PylonKit::Core::AdUnits

/*
 * Holds event names as compile-time string views. Static constexpr members are implicitly inline,
 * so several source files can include them without duplicate definitions. The views refer to
 * string literals, which last for the whole run, and no instance of the struct is needed.
 */
#pragma once
// Event names of rewarded videos and banners.
#include <string_view>

namespace Velimoro::PylonKit::Core::Analytics {

struct VideoAdsEventTypes {
  static constexpr std::string_view EVENT_VIDEOADS_SHOW_READY = "videoads_show_ready";
  static constexpr std::string_view EVENT_VIDEOADS_SHOW_NOTREADY = "videoads_show_notready";
  static constexpr std::string_view EVENT_VIDEOADS_SHOW = "videoads_show";
  static constexpr std::string_view EVENT_VIDEOADS_SHOW_FAILED = "videoads_show_failed";
  static constexpr std::string_view EVENT_VIDEOADS_FINISH = "videoads_finish";
  static constexpr std::string_view EVENT_VIDEOADS_CLICK = "videoads_click";
  static constexpr std::string_view EVENT_BANNERADS_SHOW = "bannerads_show";
  static constexpr std::string_view EVENT_BANNERADS_CLICK = "bannerads_click";
};

}  // namespace Velimoro::PylonKit::Core::Analytics

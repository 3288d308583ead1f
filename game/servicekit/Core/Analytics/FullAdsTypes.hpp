/*
 * Holds only compile-time constants, so the names are used straight from the type without an
 * instance. Each text is its constant's name in lower case without the leading "EVENT_". The views
 * refer to string literals, which last for the whole program.
 */
#pragma once
// Event names of interstitial advertisements.
#include <string_view>

namespace Velimoro::PylonKit::Core::Analytics {

struct FullAdsTypes {
  static constexpr std::string_view EVENT_FULLADS_REQUEST = "fullads_request";
  static constexpr std::string_view EVENT_FULLADS_REQUEST_FAILED = "fullads_request_failed";
  static constexpr std::string_view EVENT_FULLADS_REQUEST_SUCCESS = "fullads_request_success";
  static constexpr std::string_view EVENT_FULLADS_SHOW_READY = "fullads_show_ready";
  static constexpr std::string_view EVENT_FULLADS_SHOW_NOTREADY = "fullads_show_notready";
  static constexpr std::string_view EVENT_FULLADS_SHOW = "fullads_show";
  static constexpr std::string_view EVENT_FULLADS_SHOW_FAILED = "fullads_show_failed";
  static constexpr std::string_view EVENT_FULLADS_FINISH = "fullads_finish";
  static constexpr std::string_view EVENT_FULLADS_CLICK = "fullads_click";
};

}  // namespace Velimoro::PylonKit::Core::Analytics

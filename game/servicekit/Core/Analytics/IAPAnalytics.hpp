#pragma once
// Sends the purchase-screen events to the analytics provider, with "item_source", "screen",
// "order" and "package" from the context.
#include <string_view>

#include "game/servicekit/Core/Analytics/IIAPAnalytics.hpp"

namespace Velimoro::PylonKit::Core::Analytics {

class IAPAnalytics : public IIAPAnalytics {
 public:
  static constexpr std::string_view EVENT_IAP_CLICK = "iap_click";
  static constexpr std::string_view EVENT_IAP_IMPRESSION = "iap_impression";
  static constexpr std::string_view EVENT_IAP_PURCHASED = "iap_purchased";
  static constexpr std::string_view EVENT_IAP_FAILED = "iap_purchased_fail";

  IAPContext& Context() override { return m_context; }
  void IAPClick() override { LogEvent(EVENT_IAP_CLICK); }
  void IAPImpression() override { LogEvent(EVENT_IAP_IMPRESSION); }
  void IAPPurchased() override { LogEvent(EVENT_IAP_PURCHASED); }
  void IAPFailed() override { LogEvent(EVENT_IAP_FAILED); }

 private:
  void LogEvent(std::string_view eventName);

  IAPContext m_context;
};

}  // namespace Velimoro::PylonKit::Core::Analytics

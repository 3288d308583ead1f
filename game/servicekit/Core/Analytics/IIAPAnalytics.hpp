#pragma once
// Events of the purchase screen, built from the current context.
#include "game/servicekit/Core/Analytics/IAPContext.hpp"

namespace Velimoro::PylonKit::Core::Analytics {

class IIAPAnalytics {
 public:
  virtual ~IIAPAnalytics() = default;
  virtual IAPContext& Context() = 0;
  virtual void IAPClick() = 0;
  virtual void IAPImpression() = 0;
  virtual void IAPPurchased() = 0;
  virtual void IAPFailed() = 0;
};

}  // namespace Velimoro::PylonKit::Core::Analytics

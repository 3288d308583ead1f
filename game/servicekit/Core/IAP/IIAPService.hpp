#pragma once
// In-app purchases. Declared for other users of the kit; nothing here implements it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "game/servicekit/Core/IAP/ProductInfo.hpp"

namespace Velimoro::PylonKit::Core::IAP {

class IIAPService {
 public:
  virtual ~IIAPService() = default;
  virtual void Init(const std::vector<ProductInfo>& products) = 0;
  virtual bool IsInitialized() = 0;
  virtual void BuyProductID(std::string_view productId) = 0;
  virtual void RestorePurchases() = 0;
  virtual engine::Event<const std::string&>& onPurchaseFailed() = 0;
  virtual engine::Event<bool>& onInitialized() = 0;
};

}  // namespace Velimoro::PylonKit::Core::IAP

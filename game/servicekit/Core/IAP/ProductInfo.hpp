#pragma once
// A product offered in the store.
#include <string>

#include "game/servicekit/Core/IAP/StoreProductType.hpp"

namespace Velimoro::PylonKit::Core::IAP {

struct ProductInfo {
  std::string Id;
  StoreProductType ProductType = StoreProductType::CONSUMABLE;
};

}  // namespace Velimoro::PylonKit::Core::IAP

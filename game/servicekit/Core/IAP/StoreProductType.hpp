/*
 * Tells the kinds of store product apart by explicit integer values.
 */
#pragma once

namespace Velimoro::PylonKit::Core::IAP {

enum class StoreProductType { CONSUMABLE = 0, NON_CONSUMABLE = 1, SUBSCRIPTION = 2 };

}  // namespace Velimoro::PylonKit::Core::IAP

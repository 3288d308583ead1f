#pragma once
// What the purchase events report; filled in by the caller.
#include <optional>
#include <string>

namespace Velimoro::PylonKit::Core::Analytics {

struct IAPContext {
  std::optional<std::string> ItemSource;
  std::optional<std::string> Screen;
  std::optional<std::string> Order;
  std::optional<std::string> Package;
};

}  // namespace Velimoro::PylonKit::Core::Analytics

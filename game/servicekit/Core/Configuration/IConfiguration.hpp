#pragma once
// A source of named text settings. Declared for other users of the kit; nothing here implements it.
#include <string>
#include <string_view>

namespace Velimoro::PylonKit::Core::Configuration {

class IConfiguration {
 public:
  virtual ~IConfiguration() = default;
  virtual std::string GetString(std::string_view keyName) = 0;
};

}  // namespace Velimoro::PylonKit::Core::Configuration

#pragma once
// A reader of configuration assets named by a ServiceConfigurationAttribute. Declared for other
// users of the kit; nothing here implements it. An implementation answers ReadConfiguration with
// an object of the asked class, or null.
#include <memory>
#include <typeinfo>

#include "game/servicekit/Core/Configuration/ServiceConfigurationAttribute.hpp"

namespace Velimoro::PylonKit::Core::Configuration {

class IConfigrationReader {
 public:
  virtual ~IConfigrationReader() = default;

  template <class T>
  std::shared_ptr<T> GetConfiguration(const ServiceConfigurationAttribute& attr) {
    return std::static_pointer_cast<T>(ReadConfiguration(attr, typeid(T)));
  }

 protected:
  virtual std::shared_ptr<void> ReadConfiguration(const ServiceConfigurationAttribute& attr,
                                                  const std::type_info& type) = 0;
};

}  // namespace Velimoro::PylonKit::Core::Configuration

#pragma once
// The reminder texts: title i belongs with body i.
#include <string>
#include <vector>

#include "engine/assets/Reflect.hpp"

namespace game {

struct PushNotificationProperty {
  std::vector<std::string> t;  // titles
  std::vector<std::string> b;  // bodies
  ENGINE_REFLECT(PushNotificationProperty, t, b)

  const std::vector<std::string>& Title() const { return t; }
  const std::vector<std::string>& Body() const { return b; }
};

}  // namespace game

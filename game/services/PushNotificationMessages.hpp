#pragma once
// The message asset of the local reminders (assets/LocalNotificationMessages.json).
#include "engine/assets/Reflect.hpp"
#include "engine/assets/Resources.hpp"
#include "game/services/PushNotificationProperty.hpp"

namespace game {

class PushNotificationMessages : public engine::Asset {
 public:
  static constexpr const char* ASSET_PATH = "LocalNotificationMessages";

  PushNotificationProperty pushNotificationProperty;
  ENGINE_REFLECT(PushNotificationMessages, pushNotificationProperty)
};

}  // namespace game

#pragma once
// Brings the player back with a local reminder: each time the game goes to the background it
// schedules one notification for 24 hours later; each return to the foreground cancels every
// pending and displayed notification of the game. Title and body are one pair of the message
// asset, drawn once per run on the first frame.
#include <memory>
#include <string>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Task.hpp"
#include "game/core/SingletonComponent.hpp"
#include "game/services/PushNotificationMessages.hpp"

namespace game {

class LocalNotificationManager : public SingletonComponent<LocalNotificationManager> {
 public:
  static constexpr const char* channelIdAndroid = "com.zq.kvx.sdk.ANDROID";
  static constexpr const char* channelIdIOS = "com.zq.kvx.sdk.IOS";
  static constexpr int REMINDER_HOURS = 24;

  std::string title;  // of the next reminder
  std::string body;
  std::shared_ptr<PushNotificationMessages> messages;
  ENGINE_REFLECT(LocalNotificationManager, title, body, messages)

  // Cancels every scheduled notification of the game, then every displayed one.
  void ClearNotification();
  // Draws a pair of the message asset into title and body.
  void SetMessages();
  // Title or body i; empty beyond the end of the list.
  std::string GetitleMessage(int i) const;
  std::string GetBodyMessage(int i) const;
  void SetNotification(const std::string& newTitle, const std::string& newBody);
  // Schedules the reminder, unless title or body is empty, on the running phone's channel: Android
  // registers its channel first, iOS has none to register; a desktop or editor has no reminders.
  void SetOneDayNotificaiton();
  void RequestAuthorization() {}
  engine::Task _RequestAuthorization();

  void OnFirstFrame() override;
  void OnAppPause(bool pause) override;
};

}  // namespace game

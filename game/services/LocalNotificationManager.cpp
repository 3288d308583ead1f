/*
 * Keeps one reminder scheduled while the application is paused and clears it on return. The first
 * frame picks a title and body from the message asset; each pause schedules that stored text, so a
 * new text set through SetNotification takes effect at the next pause.
 */
#include "game/services/LocalNotificationManager.hpp"

#include <chrono>

#include "engine/core/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Notifications.hpp"
#include "game/core/KVX.hpp"

namespace game {
namespace {

// An index outside the list gives empty text, which SetOneDayNotificaiton later treats as nothing
// to send.
std::string Entry(const std::vector<std::string>& list, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return "";
  return list[static_cast<std::size_t>(i)];
}

}  // namespace

void LocalNotificationManager::OnFirstFrame() {
  ClearNotification();
  SetMessages();
}

void LocalNotificationManager::OnAppPause(bool pause) {
  // Clears on pausing as well as on resuming, so repeated pauses replace the reminder instead of
  // adding another.
  ClearNotification();
  if (!pause) {
    KVX::Log("cancel All Notifications");
    return;
  }
  KVX::Log("setOneDay Notification");
  SetOneDayNotificaiton();
}

void LocalNotificationManager::ClearNotification() {
  auto* notifications = engine::Notifications::Current();
  if (!notifications) return;
  notifications->CancelAllScheduledNotifications();
  notifications->CancelAllDisplayedNotifications();
}

void LocalNotificationManager::SetMessages() {
  // Without the asset, title and body keep their present values.
  if (!messages) return;
  const auto& titles = messages->pushNotificationProperty.Title();
  int i = 0;
  if (!titles.empty())
    i = engine::Runtime::Current().GetRandom().IntRange(0, static_cast<int>(titles.size()));
  // One index serves both lists, so title and body at the same position belong together. With five
  // titles and three bodies, index 4 gives an empty body and no reminder is sent.
  title = GetitleMessage(i);
  body = GetBodyMessage(i);
}

std::string LocalNotificationManager::GetitleMessage(int i) const {
  return messages ? Entry(messages->pushNotificationProperty.Title(), i) : "";
}

std::string LocalNotificationManager::GetBodyMessage(int i) const {
  return messages ? Entry(messages->pushNotificationProperty.Body(), i) : "";
}

void LocalNotificationManager::SetNotification(const std::string& newTitle, const std::string& newBody) {
  title = newTitle;
  body = newBody;
}

void LocalNotificationManager::SetOneDayNotificaiton() {
  if (title.empty() || body.empty()) return;
  auto* notifications = engine::Notifications::Current();
  const engine::RuntimePlatform platform = engine::Application::Platform();
  if (!notifications || !engine::Application::IsMobilePlatform()) return;
  const char* channel = platform == engine::RuntimePlatform::IPHONE ? channelIdIOS : channelIdAndroid;
  // Android 8 and later drop a notification whose channel does not exist, so the channel is
  // registered before sending.
  if (platform == engine::RuntimePlatform::ANDROID)
    notifications->RegisterNotificationChannel({channelIdAndroid, "KVX Channel",
                                                engine::NotificationImportance::HIGH,
                                                "This channel for KVX Games"});
  // The delay counts from this call, so every pause starts it afresh.
  notifications->SendNotification({title, body, notifications->Now() + std::chrono::hours(REMINDER_HOURS)},
                                  channel);
}

engine::Task LocalNotificationManager::_RequestAuthorization() {
  co_await engine::NextFrame{};
}

}  // namespace game

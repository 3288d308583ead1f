#pragma once
// Stand-in of the mobile notifications package (its Android side): channels, notifications
// scheduled for a fire time, and the notifications displayed once their time has come. The state is
// kept in a file (the application passes DataFile(), notifications.json in the data directory) and
// read back at construction, so a pending reminder survives a restart. Every call is recorded.
//
// It is a runtime system: each frame (Animate) the scheduled notifications whose fire time has
// passed become displayed ones, as the phone would show them.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/platform/RecordedCalls.hpp"

namespace engine {

enum class NotificationImportance { NONE = 0, LOW = 2, DEFAULT = 3, HIGH = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  NotificationImportance importance = NotificationImportance::DEFAULT;
  std::string description;
};

struct Notification {
  std::string title;
  std::string text;
  std::chrono::system_clock::time_point fireTime;
};

// A notification the package holds: scheduled or displayed.
struct PostedNotification {
  int id = 0;
  std::string channel;
  Notification notification;
};

class Notifications : public System {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using WallClock = std::function<TimePoint()>;

  static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;

  // Reads `file` when it exists; an empty `file` keeps the state in memory only. `clock` is the
  // device's time (the system clock unless given).
  explicit Notifications(std::filesystem::path file, WallClock clock = {});

  // The stand-in of the current runtime, or null when the application runs without one.
  static Notifications* Current();
  // notifications.json in the application's data directory.
  static std::filesystem::path DataFile();

  // The device's time now.
  TimePoint Now() const { return clock_(); }

  // Adds the channel, or replaces the one with the same identifier.
  void RegisterNotificationChannel(const NotificationChannel& channel);
  // Schedules the notification on a registered channel; its id, or -1 when the channel is unknown.
  int SendNotification(const Notification& notification, const std::string& channelId);
  void CancelAllScheduledNotifications();
  void CancelAllDisplayedNotifications();

  const std::vector<NotificationChannel>& Channels() const { return channels_; }
  const std::vector<PostedNotification>& Scheduled() const { return scheduled_; }
  const std::vector<PostedNotification>& Displayed() const { return displayed_; }

  // Displays the scheduled notifications whose fire time has passed.
  void Update();
  void Animate() override { Update(); }

  const std::deque<RecordedCall>& Calls() const { return calls_.Calls(); }
  nlohmann::ordered_json CallsJson() const { return calls_.ToJson(); }
  // Channels, scheduled and displayed notifications, as the file holds them.
  nlohmann::ordered_json StateJson() const;

  // A fire time as text: UTC, to the second ("2026-12-24T21:41:32Z").
  static std::string TimeText(TimePoint time);

 private:
  void Load();
  void Save() const;

  RecordedCalls calls_;
  std::filesystem::path file_;
  WallClock clock_;
  std::vector<NotificationChannel> channels_;
  std::vector<PostedNotification> scheduled_;
  std::vector<PostedNotification> displayed_;
  int nextId_ = 1;
};

}  // namespace engine

/*
 * Drives Notifications with a clock the test controls, so items go from scheduled to displayed
 * without real waiting. A channel is registered first, since sending on an unknown one is refused.
 * Then the test moves `now`, and either Update or a new object loading the stored file shifts the
 * due items to the displayed list. Tests of storage pass a file path and build a second object on
 * it to stand for a restart.
 */
#include "engine/platform/Notifications.hpp"

#include <gtest/gtest.h>

#include "TempFolder.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

using namespace std::chrono_literals;
using TimePoint = Notifications::TimePoint;

const NotificationChannel CHANNEL{"reminders", "Reminders", NotificationImportance::HIGH, "Come back"};

class NotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Echo(false); }
  void TearDown() override { Log::Echo(true); }

  // A device clock that the test moves.
  Notifications::WallClock Clock() {
    // Captures the fixture and reads `now` at each call, so a later change to `now` reaches
    // objects that already hold this clock.
    return [this] { return now; };
  }
  std::filesystem::path File() const { return folder / "notifications.json"; }

  TempFolder folder;
  // A fixed start, 50 times 365 days after the clock's epoch, keeps the tests independent of the
  // real date.
  TimePoint now = TimePoint(std::chrono::hours(24 * 365 * 50));
};

TEST_F(NotificationsTest, ScheduledNotificationsAreDisplayedOnceTheirTimeComes) {
  Notifications sdk({}, Clock());
  sdk.RegisterNotificationChannel(CHANNEL);
  int early = sdk.SendNotification({"A", "first", now + 1h}, "reminders");
  int late = sdk.SendNotification({"B", "second", now + 2h}, "reminders");
  EXPECT_NE(early, late);
  // 90 minutes falls between the two fire times, so just the first item is due.
  now += 90min;
  sdk.Update();
  ASSERT_EQ(sdk.Scheduled().size(), 1u);
  EXPECT_EQ(sdk.Scheduled()[0].id, late);
  ASSERT_EQ(sdk.Displayed().size(), 1u);
  EXPECT_EQ(sdk.Displayed()[0].notification.title, "A");

  sdk.CancelAllScheduledNotifications();
  EXPECT_TRUE(sdk.Scheduled().empty());
  EXPECT_EQ(sdk.Displayed().size(), 1u);
  sdk.CancelAllDisplayedNotifications();
  EXPECT_TRUE(sdk.Displayed().empty());
}

TEST_F(NotificationsTest, ANotificationOnAnUnregisteredChannelIsDropped) {
  LogCapture log;
  Notifications sdk({}, Clock());
  // A refused notification gets -1 in place of an id.
  EXPECT_EQ(sdk.SendNotification({"A", "text", now + 1h}, "nowhere"), -1);
  EXPECT_TRUE(sdk.Scheduled().empty());
  EXPECT_TRUE(log.Contains("no channel \"nowhere\""));
}

TEST_F(NotificationsTest, RegisteringAChannelAgainReplacesIt) {
  Notifications sdk({}, Clock());
  sdk.RegisterNotificationChannel(CHANNEL);
  NotificationChannel renamed = CHANNEL;
  renamed.name = "Renamed";
  sdk.RegisterNotificationChannel(renamed);
  ASSERT_EQ(sdk.Channels().size(), 1u);
  EXPECT_EQ(sdk.Channels()[0].name, "Renamed");
}

TEST_F(NotificationsTest, APendingReminderSurvivesARestartAndAPastDueOneIsThenDisplayed) {
  int first = 0;
  {
    Notifications sdk(File(), Clock());
    sdk.RegisterNotificationChannel(CHANNEL);
    first = sdk.SendNotification({"Soon", "text", now + 1h}, "reminders");
    sdk.SendNotification({"Later", "text", now + 24h}, "reminders");
  }
  // Two hours pass the first fire time but not the second. Update is not called on the restarted
  // object, so loading alone must display the overdue item.
  now += 2h;
  Notifications restarted(File(), Clock());
  ASSERT_EQ(restarted.Channels().size(), 1u);
  EXPECT_EQ(restarted.Channels()[0].importance, NotificationImportance::HIGH);
  ASSERT_EQ(restarted.Scheduled().size(), 1u);
  EXPECT_EQ(restarted.Scheduled()[0].notification.title, "Later");
  // `now` has moved by 2h since the item was sent, so that is taken off to get back the original
  // fire time.
  EXPECT_EQ(restarted.Scheduled()[0].notification.fireTime, now - 2h + 24h);
  ASSERT_EQ(restarted.Displayed().size(), 1u);
  EXPECT_EQ(restarted.Displayed()[0].id, first);
  // Ids go on after the stored ones.
  EXPECT_GT(restarted.SendNotification({"New", "text", now + 1h}, "reminders"), restarted.Scheduled()[0].id);
}

TEST_F(NotificationsTest, UnreadableStoredStateIsSetAsideOrSkippedEntryByEntry) {
  // Text cut off in the middle makes the whole file unreadable, so it is set aside under another
  // name. The second half of the test uses valid JSON with bad entries, which are dropped one by
  // one.
  WriteText(File(), "{\"scheduled\": [");
  {
    Notifications sdk(File(), Clock());
    EXPECT_TRUE(sdk.Scheduled().empty());
  }
  EXPECT_EQ(folder.Names("notifications.json.corrupt").size(), 1u);

  WriteText(File(), R"({"nextId": "x", "channels": [{"id": 1}],
    "scheduled": [{"id": 4, "channel": "c", "title": "ok", "text": "t", "fireTimeMs": 9e30},
                  {"id": 5, "channel": "c", "title": "ok", "text": "t", "fireTimeMs": 4102444800000},
                  {"id": 7, "channel": "c", "title": "far", "text": "t", "fireTimeMs": 99999999999999},
                  {"id": -2, "channel": "c", "title": "bad id", "text": "t", "fireTimeMs": 0},
                  {"id": 6, "channel": "c", "title": "huge", "text": "t", "fireTimeMs": 9223372036854775807}]})");
  LogCapture log;
  Notifications sdk(File(), Clock());
  EXPECT_TRUE(sdk.Channels().empty());
  ASSERT_EQ(sdk.Scheduled().size(), 1u);
  EXPECT_EQ(sdk.Scheduled()[0].id, 5);
  // The channel with a numeric id and the items 4, 7, -2 and 6 make the five. A time that fits 64
  // bits in milliseconds can still overflow in finer ticks: 99999999999999 ms is about 1e20 ns,
  // beyond the 64-bit maximum of about 9.2e18. Item 5 is kept and lies after `now`, so it stays
  // scheduled.
  EXPECT_TRUE(log.Contains("skipped 5 unreadable entries"));
}

TEST_F(NotificationsTest, FireTimesReadAsUtcText) {
  // The value is 20,811 whole days plus 78,092 seconds, and the latter are 21 h 41 min 32 s.
  EXPECT_EQ(Notifications::TimeText(TimePoint(std::chrono::seconds(1798148492))), "2026-12-24T21:41:32Z");
}

}  // namespace
}  // namespace engine

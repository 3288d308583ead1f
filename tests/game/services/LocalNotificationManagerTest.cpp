/*
 * Checks the reminder that is scheduled when the game goes to the background and cancelled when it
 * returns. The manager draws one index, takes title and body from it and schedules the pair for a
 * day later; it also clears old notifications on its first frame. The tests move the clock through
 * now and run frames so that due notifications are displayed. Message assets must be written
 * before the manager is started.
 */
#include "game/services/LocalNotificationManager.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "ServicesFixture.hpp"

namespace servicestest {
namespace {

using namespace std::chrono_literals;

class LocalNotificationManagerTest : public ServicesFixture {
 protected:
  // The manager with the message asset, after its first frame.
  game::LocalNotificationManager* Start(const std::string& asset = "LocalNotificationMessages") {
    // Builds the object from the same kind of description a scene uses; "@" in front of the name
    // makes the field refer to an asset.
    engine::Json root = {
        {"name", "Notifications"},
        {"components", {{{"type", "LocalNotificationManager"}, {"fields", {{"messages", "@" + asset}}}}}}};
    auto* manager = Adopt(root)->GetComponent<game::LocalNotificationManager>();
    Frames(1);
    return manager;
  }
  // Writes an asset always called "Messages", so a test has to pass that name to Start to use
  // these texts. The key t holds the titles and b the bodies, paired by index.
  void Messages(const engine::Json& titles, const engine::Json& bodies) {
    WriteAsset("Messages", engine::Json{{"pushNotificationProperty", {{"t", titles}, {"b", bodies}}}}.dump());
  }
};

TEST_F(LocalNotificationManagerTest, BackgroundThenForegroundWithinAMinuteLeavesNothing) {
  engine::LogCapture log;
  Start();
  runtime->SetApplicationPause(true);
  EXPECT_EQ(notifications->Scheduled().size(), 1u);
  // Fifty seconds is far less than a day, so the reminder is still pending and the return has to
  // cancel it.
  now += 50s;
  Frames(1);
  runtime->SetApplicationPause(false);
  EXPECT_TRUE(notifications->Scheduled().empty());
  EXPECT_TRUE(notifications->Displayed().empty());
  EXPECT_TRUE(log.Contains("setOneDay Notification"));
  EXPECT_TRUE(log.Contains("cancel All Notifications"));
}

TEST_F(LocalNotificationManagerTest, TwoBackgroundsLeaveOneReminderDueADayAfterTheLater) {
  auto* manager = Start();
  runtime->SetApplicationPause(true);
  now += 10min;
  // There is no return in between, so the second pause itself must replace the first reminder. The
  // one left is due 24 hours after the later pause, which is 24 hours and 10 minutes after the
  // first.
  runtime->SetApplicationPause(true);
  ASSERT_EQ(notifications->Scheduled().size(), 1u);
  const auto& reminder = notifications->Scheduled()[0];
  EXPECT_EQ(reminder.notification.fireTime, now + 24h);
  EXPECT_EQ(reminder.channel, "com.zq.kvx.sdk.ANDROID");
  // The manager's fields hold the latest draw, so the scheduled texts must match them.
  EXPECT_EQ(reminder.notification.title, manager->title);
  EXPECT_EQ(reminder.notification.text, manager->body);
  ASSERT_EQ(notifications->Channels().size(), 1u);
  const auto& channel = notifications->Channels()[0];
  EXPECT_EQ(channel.id, "com.zq.kvx.sdk.ANDROID");
  EXPECT_EQ(channel.name, "KVX Channel");
  EXPECT_EQ(channel.importance, engine::NotificationImportance::HIGH);
  EXPECT_EQ(channel.description, "This channel for KVX Games");
}

TEST_F(LocalNotificationManagerTest, TheFirstFrameClearsWhatAnEarlierRunLeft) {
  notifications->RegisterNotificationChannel(
      {"com.zq.kvx.sdk.ANDROID", "KVX Channel", engine::NotificationImportance::HIGH, "earlier"});
  // One notification is already due and one is an hour away. The next frame displays the first, so
  // the manager finds one in each state and must clear both.
  notifications->SendNotification({"Old", "due", now - 1h}, "com.zq.kvx.sdk.ANDROID");
  notifications->SendNotification({"Old", "pending", now + 1h}, "com.zq.kvx.sdk.ANDROID");
  Frames(1);
  ASSERT_EQ(notifications->Displayed().size(), 1u);
  Start();
  EXPECT_TRUE(notifications->Scheduled().empty());
  EXPECT_TRUE(notifications->Displayed().empty());
}

TEST_F(LocalNotificationManagerTest, TitleAndBodyAlwaysComeFromTheSameIndex) {
  Messages({"T0", "T1", "T2"}, {"B0", "B1", "B2"});
  auto* manager = Start("Messages");
  std::set<std::string> drawn;
  for (int i = 0; i < 60; ++i) {
    manager->SetMessages();
    // Dropping the first letter leaves the index: "T2" and "B2" both become "2".
    ASSERT_EQ(manager->title.substr(1), manager->body.substr(1));
    drawn.insert(manager->title);
  }
  // With three equally likely pairs, the chance that 60 draws miss one of them is below one in a
  // billion.
  EXPECT_EQ(drawn.size(), 3u);
}

TEST_F(LocalNotificationManagerTest, TheDrawFollowsTheGamesSeed) {
  Messages({"T0", "T1", "T2", "T3", "T4"}, {"B0", "B1", "B2", "B3", "B4"});
  auto* manager = Start("Messages");
  auto draws = [&](std::uint64_t seed) {
    // Seeding again restarts the sequence. Twelve draws from five titles allow about 244 million
    // results, so two seeds agreeing by chance is very unlikely.
    runtime->GetRandom().Seed(seed);
    std::string titles;
    for (int i = 0; i < 12; ++i) {
      manager->SetMessages();
      titles += manager->title;
    }
    return titles;
  };
  std::string first = draws(3);
  EXPECT_EQ(draws(3), first);
  EXPECT_NE(draws(4), first);
}

TEST_F(LocalNotificationManagerTest, MissingTextsScheduleNothing) {
  // A pair counts as missing when the title list is empty, when the body list is shorter than the
  // title list, or when the chosen text is empty.
  const struct {
    const char* what;
    engine::Json titles;
    engine::Json bodies;
  } cases[] = {
      {"no titles", engine::Json::array(), {"B0"}},
      {"a body list that ends early", {"T0"}, engine::Json::array()},
      {"an empty title", {""}, {"B0"}},
  };
  for (const auto& c : cases) {
    Messages(c.titles, c.bodies);
    auto* manager = Start("Messages");
    runtime->SetApplicationPause(true);
    EXPECT_TRUE(notifications->Scheduled().empty()) << c.what;
    // Without a text not even the channel is registered.
    EXPECT_TRUE(notifications->Channels().empty()) << c.what;
    runtime->SetApplicationPause(false);
    // The manager is removed before the next case; otherwise it would also react to the next
    // pause.
    runtime->Destroy(manager->GetObject());
    Frames(1);
  }
}

TEST_F(LocalNotificationManagerTest, MessagesBeyondTheListsAreEmpty) {
  // Index 1 is inside the titles but past the bodies, so each list must be checked against its own
  // length. A negative index also gives empty text.
  Messages({"T0", "T1"}, {"B0"});
  auto* manager = Start("Messages");
  EXPECT_EQ(manager->GetitleMessage(1), "T1");
  EXPECT_EQ(manager->GetitleMessage(2), "");
  EXPECT_EQ(manager->GetitleMessage(-1), "");
  EXPECT_EQ(manager->GetBodyMessage(1), "");
}

TEST_F(LocalNotificationManagerTest, TheShippedMessagesPairEveryTitleWithABody) {
  auto* manager = Start();
  ASSERT_TRUE(manager->messages);
  const auto& texts = manager->messages->pushNotificationProperty;
  EXPECT_GE(texts.Title().size(), 3u);
  // One index serves both lists, so a missing or empty body would make that draw schedule nothing.
  EXPECT_EQ(texts.Title().size(), texts.Body().size());
  for (std::size_t i = 0; i < texts.Title().size(); ++i) {
    EXPECT_FALSE(texts.Title()[i].empty());
    EXPECT_FALSE(texts.Body()[i].empty());
  }
}

}  // namespace
}  // namespace servicestest

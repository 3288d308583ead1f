// The platform stand-ins as the shipped scene drives them, seen through the state dump.
#include <chrono>

#include "GameRun.hpp"

namespace e2e {
namespace {

// Wall-clock milliseconds since the epoch, the scale the game's fireTimeMs is checked on, so a
// time taken here can be compared with one written by the other process.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Keeps the list's own order, so back() on the result is the last matching entry. No match gives
// an empty array.
Json Named(const Json& calls, const std::string& name) {
  Json out = Json::array();
  for (const auto& call : calls)
    if (call["name"] == name) out.push_back(call);
  return out;
}

TEST_F(GameE2E, GoingToTheBackgroundOnAndroidSchedulesOneReminderForADayLater) {
  // The reminder is timed at some moment inside the run, so the clock is read on both sides of it.
  // With before = 1000 and after = 6000, fireTimeMs must lie between 86401000 and 86406000.
  std::int64_t before = NowMs();
  Outcome run = Play("until MENU 30\nbackground\nwait 0.5", "--platform android");
  std::int64_t after = NowMs();
  ASSERT_EQ(run.code, 0) << run.output;
  Json sent = Named(run.dump["calls"]["notifications"], "SendNotification");
  ASSERT_EQ(sent.size(), 1u) << run.dump["calls"]["notifications"].dump(1);
  const Json& reminder = sent[0]["params"];
  EXPECT_EQ(reminder["channel"], "com.zq.kvx.sdk.ANDROID");
  EXPECT_FALSE(reminder["title"].get<std::string>().empty());
  EXPECT_FALSE(reminder["text"].get<std::string>().empty());
  constexpr std::int64_t DAY_MS = 24LL * 60 * 60 * 1000;
  EXPECT_GE(reminder["fireTimeMs"].get<std::int64_t>(), before + DAY_MS);
  EXPECT_LE(reminder["fireTimeMs"].get<std::int64_t>(), after + DAY_MS);
  // The phone keeps it after the game has gone.
  Json stored = Read("notifications.json");
  ASSERT_EQ(stored["scheduled"].size(), 1u);
  EXPECT_EQ(stored["scheduled"][0]["fireTimeMs"], reminder["fireTimeMs"]);
}

TEST_F(GameE2E, TheDumpShowsTheCallsOfEveryStandIn) {
  Outcome run = Play("until MENU 30\nclick setting\nuntil SETTINGS 5\nclick sound\nwait 0.5");
  ASSERT_EQ(run.code, 0) << run.output;
  Json calls = run.dump["calls"];
  for (const char* list :
       {"ads", "attribution", "analytics", "social", "notifications", "sfx", "haptics", "urls", "plugin"})
    ASSERT_TRUE(calls[list].is_array()) << list;
  // The data folder starts empty, so sound is on and the single click turns it off, hence the
  // value "0".
  Json events = Named(calls["analytics"], "LogEvent");
  ASSERT_EQ(events.size(), 1u) << calls["analytics"].dump(1);
  EXPECT_EQ(events[0]["params"],
            Json::parse(R"({"name": "SFX", "parameterName": "SFX", "parameterValue": "0"})"));
  EXPECT_EQ(Named(calls["social"], "ActivateApp").size(), 1u);
  EXPECT_EQ(Named(calls["notifications"], "CancelAllScheduledNotifications").size(), 1u);
  Json haptics = Named(calls["haptics"], "Pattern");
  // Must stop the test when it fails, because back() on an empty array is undefined. The last
  // entry is taken since earlier presses may have added their own.
  ASSERT_FALSE(haptics.empty());
  EXPECT_EQ(haptics.back()["params"]["pattern"], 1);  // the toggle's light tap
}

TEST_F(GameE2E, TheCrossPromotionRequestNamesOurPackage) {
  Outcome run = Play("until MENU 30\nwait 0.5");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(run.LogHas("/crosspromotion/serve_ads_video.php?pkg=com.scrapbeat.diary&plt=1"))
      << run.dump["log"].dump(1);
}

}  // namespace
}  // namespace e2e

/*
 * Drives the engagement and purchase senders against a live bootstrap and inspects what reaches
 * the analytics provider. Three of the tests start with a RecordingAnalytics as provider, call a
 * sender's methods and read the recorded events back from its sent list; the last starts without a
 * provider and reads the error log instead. A sender fills an event from its mutable context at
 * the moment of the call, so the order of context writes and sends decides the expected values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "KitFixture.hpp"
#include "game/servicekit/Core/Analytics/EngagmentAnalytics.hpp"
#include "game/servicekit/Core/Analytics/IAPAnalytics.hpp"

namespace kittest {
namespace {

using Core::Analytics::EngagmentAnalytics;
using Core::Analytics::IAPAnalytics;
using Core::Analytics::ParameterMap;

// Keeps the map's own iteration order, because the tests compare key sequences and not just key
// sets.
Strings Keys(const ParameterMap& param) {
  Strings keys;
  for (const auto& [key, value] : param) keys.push_back(key);
  return keys;
}

class AnalyticsTest : public KitFixture {};

TEST_F(AnalyticsTest, EngagementEventsCarryTheirKeysInOrder) {
  RecordingAnalytics* recorder = StartWithRecordingAnalytics();
  EngagmentAnalytics sender;
  // Shared by song_result and song_fail. The failure event appends three more keys, so with the
  // four common ones it carries 4 + 8 + 3 = 15.
  const Strings SCORE{"unlock",    "progress",      "score",    "playtime",
                      "note_midi", "playtime_midi", "currency", "type_currency"};
  Strings failKeys = SCORE;
  failKeys.insert(failKeys.end(), {"challenge", "obstacle", "AbleToContinue"});
  struct Case {
    // The lambdas capture the one sender by reference, so the cases run on the same sender and the
    // same untouched context.
    std::function<void()> send;
    const char* name;
    Strings keys;  // after "song_id", "song_name", "type_song", "level"
  };
  const Case cases[] = {
      {[&] { sender.LogEventSongStart(); }, "song_start", {"item_source", "unlock"}},
      {[&] { sender.LogEventSongEnd(); }, "song_end", {"unlock"}},
      {[&] { sender.LogEventSongResult(); }, "song_result", SCORE},
      {[&] { sender.LogEventSongFailed(); }, "song_fail", failKeys},
      {[&] { sender.LogEventSongRevive(); }, "song_revive", {"unlock"}},
      {[&] { sender.LogEventSongSuggestShow(); }, "song_suggest_show", {"item_source", "unlock"}},
      {[&] { sender.LogEventSongSuggestClick(); }, "song_suggest_click", {"item_source", "unlock"}},
      {[&] { sender.LogEventSongPreview(); }, "song_preview", {"item_source", "unlock"}},
      {[&] { sender.LogEventSongPreviewClick(); }, "song_preview_click", {"item_source", "unlock"}},
      {[&] { sender.LogEventSongImpression(); }, "song_impression", {"unlock"}},
      {[&] { sender.LogEventSongClick(); }, "song_click", {"item_source", "unlock"}},
      {[&] { sender.LogEventSongAp(); }, "song_ap", {"item_source", "unlock"}},
      {[&] { sender.LogEventContinueImpression(); }, "continue_impression", {"item_source", "unlock"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case so that the size check counts this call alone and index 0 is its
    // event.
    recorder->sent.clear();
    c.send();
    ASSERT_EQ(recorder->sent.size(), 1u);
    EXPECT_EQ(recorder->sent[0].name, c.name);
    Strings expected{"song_id", "song_name", "type_song", "level"};
    expected.insert(expected.end(), c.keys.begin(), c.keys.end());
    // Whole-vector equality fails on a missing, extra or reordered key. The dereference relies on
    // the event having come through the overload with parameters, since the other one leaves param
    // empty.
    EXPECT_EQ(Keys(*recorder->sent[0].param), expected);
  }
}

TEST_F(AnalyticsTest, EngagementValuesComeFromTheContextOfTheMoment) {
  RecordingAnalytics* recorder = StartWithRecordingAnalytics();
  EngagmentAnalytics sender;
  sender.LogEventSongResult();
  // This reference points into the sent vector, which may reallocate when another event is
  // recorded, so it is read before the next send.
  const ParameterMap& fresh = *recorder->sent[0].param;
  // Text that was never set is still sent, as an empty value under its key, while the unset
  // numbers below arrive as 0.
  EXPECT_EQ(*fresh.Find("song_id"), Core::Analytics::ParameterValue{});
  EXPECT_EQ(*fresh.Find("type_currency"), Core::Analytics::ParameterValue{});
  for (const char* key : {"progress", "score", "playtime", "note_midi", "playtime_midi", "currency"})
    EXPECT_EQ(*fresh.Find(key), Core::Analytics::ParameterValue{0}) << key;

  sender.Context().Level = "3";
  sender.Context().Score = 870;
  sender.Context().AbleToContinue = "yes";
  sender.LogEventSongFailed();
  // Changing the level after the failure event must not alter what was already sent: event 1 keeps
  // "3" and event 2 carries "4".
  sender.Context().Level = "4";
  sender.LogEventSongEnd();
  const ParameterMap& failed = *recorder->sent[1].param;
  EXPECT_EQ(*failed.Find("level"), Core::Analytics::ParameterValue{"3"});
  EXPECT_EQ(*failed.Find("score"), Core::Analytics::ParameterValue{870});
  EXPECT_EQ(*failed.Find("AbleToContinue"), Core::Analytics::ParameterValue{"yes"});
  EXPECT_EQ(*recorder->sent[2].param->Find("level"), Core::Analytics::ParameterValue{"4"});
}

TEST_F(AnalyticsTest, PurchaseEvents) {
  RecordingAnalytics* recorder = StartWithRecordingAnalytics();
  IAPAnalytics sender;
  sender.Context().ItemSource = "shop";
  sender.Context().Package = "gems_10";
  sender.IAPClick();
  sender.IAPImpression();
  sender.IAPPurchased();
  sender.IAPFailed();
  EXPECT_EQ(recorder->Names(),
            (Strings{"iap_click", "iap_impression", "iap_purchased", "iap_purchased_fail"}));
  // Index 3 is the failure event, the last of the four. Screen and order were never set, yet their
  // keys are present with an empty value instead of being left out.
  EXPECT_EQ(*recorder->sent[3].param, (ParameterMap{{"item_source", "shop"},
                                                    {"screen", std::monostate{}},
                                                    {"order", std::monostate{}},
                                                    {"package", "gems_10"}}));
}

TEST_F(AnalyticsTest, WithoutAProviderNothingIsSent) {
  // The Android attribution service is itself an analytics provider, so its package has to be off
  // for the lookup to find none.
  WriteAsset("ServiceConfigurations", R"({"configs": [{"name": "ZorAppsflyers", "enable": false}]})");
  CreateBootstrap();
  Frames(1);
  // Capturing starts after the first frame, which keeps start-up messages out of the count: two
  // sends give exactly two errors.
  engine::LogCapture log;
  IAPAnalytics().IAPClick();
  EngagmentAnalytics().LogEventSongStart();
  EXPECT_EQ(log.Texts(engine::LogLevel::ERROR),
            (Strings{"Analytics Service is not available", "Analytics Service is not available"}));
}

}  // namespace
}  // namespace kittest

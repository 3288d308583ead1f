/*
 * Builds the parameters of each song event from one shared context and passes them to the
 * analytics provider. Each public method names its event and extra keys; Send adds the common
 * keys, ValueOf looks every key up in a table of context members, and LogEvent delivers the
 * result. Values are read during the call, so the caller has to fill in the context first.
 */
#include "game/servicekit/Core/Analytics/EngagmentAnalytics.hpp"

#include <optional>
#include <string>

#include "engine/core/Log.hpp"
#include "game/servicekit/Core/Analytics/IAnalytics.hpp"
#include "game/servicekit/Core/Bootstrap.hpp"

namespace Velimoro::PylonKit::Core::Analytics {

namespace {

// Parameter key -> the context property that feeds it.
struct KeySource {
  std::string_view key;
  // In each row exactly one of the two member pointers is set; ValueOf tests this one first and
  // falls back to the number.
  std::optional<std::string> EngagementContext::*text;
  int EngagementContext::*number;
};
constexpr KeySource KEYS[] = {
    {"song_id", &EngagementContext::SongId, nullptr},
    {"song_name", &EngagementContext::SongName, nullptr},
    {"type_song", &EngagementContext::SongType, nullptr},
    {"level", &EngagementContext::Level, nullptr},
    {"item_source", &EngagementContext::ItemSource, nullptr},
    {"unlock", &EngagementContext::Unlock, nullptr},
    {"progress", nullptr, &EngagementContext::Progress},
    {"score", nullptr, &EngagementContext::Score},
    {"playtime", nullptr, &EngagementContext::PlayTime},
    {"note_midi", nullptr, &EngagementContext::NoteMidi},
    {"playtime_midi", nullptr, &EngagementContext::PlayTimeMidi},
    {"currency", nullptr, &EngagementContext::Currency},
    {"type_currency", &EngagementContext::CurrencyType, nullptr},
    {"challenge", &EngagementContext::Challenge, nullptr},
    {"obstacle", &EngagementContext::Obstacle, nullptr},
    {"AbleToContinue", &EngagementContext::AbleToContinue, nullptr},
};

}  // namespace

// With the four common keys this makes five parameters: "song_id", "song_name", "type_song",
// "level" and "unlock".
void EngagmentAnalytics::LogEventSongEnd() {
  Send(EVENT_SONG_END, {"unlock"});
}
void EngagmentAnalytics::LogEventSongStart() {
  Send(EVENT_SONG_START, {"item_source", "unlock"});
}
void EngagmentAnalytics::LogEventSongResult() {
  Send(EVENT_SONG_RESULT, {"unlock", "progress", "score", "playtime", "note_midi", "playtime_midi",
                           "currency", "type_currency"});
}
// The same keys as the result event plus three about the failure: 11 of its own and 15 with the
// common ones.
void EngagmentAnalytics::LogEventSongFailed() {
  Send(EVENT_SONG_FAILED, {"unlock", "progress", "score", "playtime", "note_midi", "playtime_midi",
                           "currency", "type_currency", "challenge", "obstacle", "AbleToContinue"});
}
void EngagmentAnalytics::LogEventSongRevive() {
  Send(EVENT_SONG_REVIVE, {"unlock"});
}
void EngagmentAnalytics::LogEventSongSuggestClick() {
  Send(EVENT_SONG_SUGGEST_CLICK, {"item_source", "unlock"});
}
void EngagmentAnalytics::LogEventSongSuggestShow() {
  Send(EVENT_SONG_SUGGEST_SHOW, {"item_source", "unlock"});
}
void EngagmentAnalytics::LogEventSongPreview() {
  Send(EVENT_SONG_PREVIEW, {"item_source", "unlock"});
}
void EngagmentAnalytics::LogEventSongPreviewClick() {
  Send(EVENT_SONG_PREVIEW_CLICK, {"item_source", "unlock"});
}
void EngagmentAnalytics::LogEventSongImpression() {
  Send(EVENT_SONG_IMPRESSION, {"unlock"});
}
void EngagmentAnalytics::LogEventSongClick() {
  Send(EVENT_SONG_CLICK, {"item_source", "unlock"});
}
void EngagmentAnalytics::LogEventSongAp() {
  Send(EVENT_SONG_AP, {"item_source", "unlock"});
}
void EngagmentAnalytics::LogEventContinueImpression() {
  Send(EVENT_SONG_IMPRESSION_CONTINUE, {"item_source", "unlock"});
}

void EngagmentAnalytics::LogEvent(std::string_view eventName, const ParameterMap& param) {
  auto* provider = Bootstrap::GetService<IAnalytics>();
  // A missing provider costs only this event: it is logged as an error and not kept for later.
  if (!provider) {
    engine::Log::Error("Analytics Service is not available");
    return;
  }
  provider->LogEvent(eventName, param);
}

void EngagmentAnalytics::Send(std::string_view eventName, std::initializer_list<std::string_view> keys) {
  ParameterMap param;
  for (std::string_view key : {"song_id", "song_name", "type_song", "level"}) param.Set(key, ValueOf(key));
  for (std::string_view key : keys) param.Set(key, ValueOf(key));
  // The call is virtual, so a derived class can redirect every song event by overriding LogEvent
  // alone.
  LogEvent(eventName, param);
}

// Finds the key by a linear, case-sensitive search, so "AbleToContinue" must be written exactly as
// in the table. A new key needs a row there as well as a place in a Send list.
ParameterValue EngagmentAnalytics::ValueOf(std::string_view key) const {
  for (const auto& source : KEYS)
    if (source.key == key)
      return source.text ? ParameterMap::Of(m_context.*source.text) : m_context.*source.number;
  // A key without a row gets an empty value, and no error is raised.
  return std::monostate{};
}

}  // namespace Velimoro::PylonKit::Core::Analytics

#pragma once
// Sends the engagement events of a played song to the analytics provider. Each event carries
// "song_id", "song_name", "type_song", "level" and then its own keys, valued from the context as
// it is at that moment.
#include <initializer_list>
#include <string_view>

#include "game/servicekit/Core/Analytics/IEngagementAnalytics.hpp"
#include "game/servicekit/Core/Analytics/ParameterMap.hpp"

namespace Velimoro::PylonKit::Core::Analytics {

class EngagmentAnalytics : public IEngagementAnalytics {
 public:
  EngagementContext& Context() override { return m_context; }
  void LogEventSongEnd() override;
  void LogEventSongStart() override;
  void LogEventSongResult() override;
  void LogEventSongFailed() override;
  void LogEventSongRevive() override;
  void LogEventSongSuggestClick() override;
  void LogEventSongSuggestShow() override;
  void LogEventSongPreview() override;
  void LogEventSongPreviewClick() override;
  void LogEventSongImpression() override;
  void LogEventSongClick() override;
  void LogEventSongAp() override;
  void LogEventContinueImpression() override;

 protected:
  // Hands the event to the analytics provider, looked up afresh each time.
  virtual void LogEvent(std::string_view eventName, const ParameterMap& param);

 private:
  static constexpr std::string_view EVENT_SONG_START = "song_start";
  static constexpr std::string_view EVENT_SONG_END = "song_end";
  static constexpr std::string_view EVENT_SONG_RESULT = "song_result";
  static constexpr std::string_view EVENT_SONG_FAILED = "song_fail";
  static constexpr std::string_view EVENT_SONG_REVIVE = "song_revive";
  static constexpr std::string_view EVENT_SONG_SUGGEST_SHOW = "song_suggest_show";
  static constexpr std::string_view EVENT_SONG_SUGGEST_CLICK = "song_suggest_click";
  static constexpr std::string_view EVENT_SONG_PREVIEW = "song_preview";
  static constexpr std::string_view EVENT_SONG_PREVIEW_CLICK = "song_preview_click";
  static constexpr std::string_view EVENT_SONG_IMPRESSION = "song_impression";
  static constexpr std::string_view EVENT_SONG_CLICK = "song_click";
  static constexpr std::string_view EVENT_SONG_AP = "song_ap";
  static constexpr std::string_view EVENT_SONG_IMPRESSION_CONTINUE = "continue_impression";

  // The common keys, then `keys`, each with its context value.
  void Send(std::string_view eventName, std::initializer_list<std::string_view> keys);
  ParameterValue ValueOf(std::string_view key) const;

  EngagementContext m_context;
};

}  // namespace Velimoro::PylonKit::Core::Analytics

/*
 * Abstract contract for song events whose methods take no arguments. Context returns a mutable
 * reference, so a caller writes the song's data there first and then calls the matching event
 * method; values left over from an earlier song stay until they are overwritten.
 */
#pragma once
// Events over the course of a played song, built from the current context.
#include "game/servicekit/Core/Analytics/EngagementContext.hpp"

namespace Velimoro::PylonKit::Core::Analytics {

class IEngagementAnalytics {
 public:
  virtual ~IEngagementAnalytics() = default;
  virtual EngagementContext& Context() = 0;
  virtual void LogEventSongEnd() = 0;
  virtual void LogEventSongStart() = 0;
  virtual void LogEventSongResult() = 0;
  virtual void LogEventSongFailed() = 0;
  virtual void LogEventSongRevive() = 0;
  virtual void LogEventSongSuggestClick() = 0;
  virtual void LogEventSongSuggestShow() = 0;
  virtual void LogEventSongPreview() = 0;
  virtual void LogEventSongPreviewClick() = 0;
  virtual void LogEventSongImpression() = 0;
  virtual void LogEventSongClick() = 0;
  virtual void LogEventSongAp() = 0;
  virtual void LogEventContinueImpression() = 0;
};

}  // namespace Velimoro::PylonKit::Core::Analytics

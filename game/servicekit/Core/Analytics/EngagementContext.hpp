#pragma once
// What the engagement events report about the song being played; filled in by the caller.
#include <optional>
#include <string>

namespace Velimoro::PylonKit::Core::Analytics {

struct EngagementContext {
  std::optional<std::string> SongId;          // "song_id"
  std::optional<std::string> SongName;        // "song_name"
  std::optional<std::string> SongType;        // "type_song"
  std::optional<std::string> Level;           // "level"
  std::optional<std::string> ItemSource;      // "item_source"
  std::optional<std::string> Unlock;          // "unlock"
  int Progress = 0;                           // "progress"
  int Score = 0;                              // "score"
  int PlayTime = 0;                           // "playtime"
  int NoteMidi = 0;                           // "note_midi"
  int PlayTimeMidi = 0;                       // "playtime_midi"
  int Currency = 0;                           // "currency"
  std::optional<std::string> CurrencyType;    // "type_currency"
  std::optional<std::string> Challenge;       // "challenge"
  std::optional<std::string> Obstacle;        // "obstacle"
  std::optional<std::string> AbleToContinue;  // "AbleToContinue"
};

}  // namespace Velimoro::PylonKit::Core::Analytics

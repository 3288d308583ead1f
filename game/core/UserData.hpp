#pragma once
// The persisted player record: settings, progress and tutorial flags, stored as one JSON text
// under the preferences key "_data".
#include <string>

#include "engine/assets/Json.hpp"
#include "engine/assets/Reflect.hpp"

namespace game {

struct UserData {
  bool sound = true;
  bool vibrate = true;
  bool BGM = true;
  int stage = 1;
  int level = 1;
  int currStage = 1;
  bool tutorialControl = true;
  bool tutorialMatching = true;
  bool tutorialDrawing = true;
  bool tutorialFilling = true;

  ENGINE_REFLECT(UserData, sound, vibrate, BGM, stage, level, currStage, tutorialControl, tutorialMatching,
                 tutorialDrawing, tutorialFilling)

  static inline const char* KEY = "_data";

  // Stores the record and writes the preferences to disk at once when anything changed; false when
  // that failed (logged; the next save tries again).
  bool Save() const;
  // The stored record; a new player's record when nothing is stored. Members that cannot be
  // read keep their defaults (logged), and nothing is written back until the next Save. From then
  // on a save keeps the highest progress the file holds (another copy of the game may have made it).
  static UserData Load();
  // The record to write when the file holds `stored` (both the record's JSON text): ours, with
  // the stored stage and level where they are further.
  static engine::Json MergeStored(const engine::Json& ours, const engine::Json& stored);

  bool operator==(const UserData&) const = default;
};

}  // namespace game

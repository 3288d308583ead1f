/*
 * Keeps the player record as JSON text under one preferences key. Load registers MergeStored with
 * the preferences store before it reads anything, so Load has to run before the first Save for
 * further progress in the file to survive. Numbers that Load reads are then forced into the
 * playable range.
 */
#include "game/core/UserData.hpp"

#include <algorithm>

#include "engine/platform/Prefs.hpp"
#include "game/core/Const.hpp"
#include "game/core/KVX.hpp"

namespace game {
namespace {

const std::string WHERE = std::string("Stored player record \"") + UserData::KEY + "\"";

// Progress outside the game's range cannot be played: brought within bounds, and said so.
void Bound(int& value, int lowest, int highest, const char* name) {
  int bounded = std::clamp(value, lowest, highest);
  if (bounded == value) return;
  KVX::LogError(WHERE + ": " + name + " " + std::to_string(value) + " is outside " + std::to_string(lowest) +
                " to " + std::to_string(highest) + "; using " + std::to_string(bounded));
  value = bounded;
}

}  // namespace

bool UserData::Save() const {
  engine::Prefs::SetString(KEY, engine::ToJson(*this));
  return engine::Prefs::Flush();
}

// If the stored text cannot be read, ours is written; if only ours cannot, the stored one stays.
// Stage and level move as a pair: ours at stage 3 level 4 against stored stage 4 level 1 gives
// stage 4 level 1. Settings and currStage remain ours.
engine::Json UserData::MergeStored(const engine::Json& ours, const engine::Json& stored) {
  UserData mine, theirs;
  std::vector<std::string> errors;
  if (!stored.is_string() || !engine::FromJson(stored.get<std::string>(), theirs, errors)) return ours;
  if (!ours.is_string() || !engine::FromJson(ours.get<std::string>(), mine, errors)) return stored;
  theirs.stage = std::clamp(theirs.stage, 1, Const::TOTAL_STAGE);
  theirs.level = std::clamp(theirs.level, 1, 4);
  if (theirs.stage > mine.stage) {
    mine.stage = theirs.stage;
    mine.level = theirs.level;
  } else if (theirs.stage == mine.stage) {
    mine.level = std::max(mine.level, theirs.level);
  }
  return engine::ToJson(mine);
}

UserData UserData::Load() {
  engine::Prefs::Store().MergeOnSave(KEY, &UserData::MergeStored);
  UserData data;
  if (engine::Prefs::HasKey(KEY) && !engine::Prefs::HoldsString(KEY)) {
    KVX::LogError(WHERE + " is not JSON text; using defaults");
    return data;
  }
  std::string text = engine::Prefs::GetString(KEY, "");
  if (text.empty()) return data;
  std::vector<std::string> errors;
  if (!engine::FromJson(text, data, errors)) {
    for (const auto& e : errors) KVX::LogError(WHERE + ": " + e + "; using defaults there");
  }
  // Needed even after a failed parse, since the members that were read may be out of range: level
  // 7 becomes 4.
  Bound(data.stage, 1, Const::TOTAL_STAGE, "stage");
  Bound(data.currStage, 1, Const::TOTAL_STAGE, "currStage");
  Bound(data.level, 1, 4, "level");
  return data;
}

}  // namespace game

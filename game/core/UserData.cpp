#include "game/core/UserData.hpp"

#include <algorithm>

#include "engine/platform/Prefs.hpp"
#include "game/core/Const.hpp"
#include "game/core/KVX.hpp"

namespace game {

void UserData::Save() const {
  engine::Prefs::SetString(KEY, engine::ToJson(*this));
  engine::Prefs::Save();
}

UserData UserData::Load() {
  std::string text = engine::Prefs::GetString(KEY, "");
  UserData data;
  if (text.empty()) return data;
  std::vector<std::string> errors;
  if (!engine::FromJson(text, data, errors)) {
    for (const auto& e : errors)
      KVX::LogError("Stored player record \"_data\": " + e + "; using defaults there");
  }
  // Progress outside the game's range cannot be played; bring it back within bounds.
  data.stage = std::clamp(data.stage, 1, Const::TOTAL_STAGE);
  data.currStage = std::clamp(data.currStage, 1, Const::TOTAL_STAGE);
  data.level = std::clamp(data.level, 1, 4);
  return data;
}

}  // namespace game

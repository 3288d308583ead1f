#pragma once
// The screen states of the UI state machine (stored and compared as integers), one list: the
// enum, the names the harness and the dump use, and the count are all made from it. Append new
// states; the values are the order of the list.
#include <array>
#include <optional>
#include <string_view>

#define GAME_UI_STATES(X) \
  X(MENU)                 \
  X(LEAVE)                \
  X(RESULT)               \
  X(PAUSE)                \
  X(INGAME)               \
  X(SETTINGS)             \
  X(STAGESELECT)          \
  X(FINALRESULT)          \
  X(ALBUM)

namespace game {

#define GAME_UI_STATE_ENUMERATOR(name) name,
#define GAME_UI_STATE_NAME(name) #name,
enum class UISTATE : int { GAME_UI_STATES(GAME_UI_STATE_ENUMERATOR) };
inline constexpr std::array UISTATE_NAMES = {GAME_UI_STATES(GAME_UI_STATE_NAME)};
#undef GAME_UI_STATE_ENUMERATOR
#undef GAME_UI_STATE_NAME

// The state's name; "MENU" for a value outside the list.
constexpr const char* UISTATEName(UISTATE state) {
  const auto index = static_cast<std::size_t>(state);
  return index < UISTATE_NAMES.size() ? UISTATE_NAMES[index] : UISTATE_NAMES[0];
}

// The state of that name, if there is one.
constexpr std::optional<UISTATE> UISTATEFromName(std::string_view name) {
  for (std::size_t i = 0; i < UISTATE_NAMES.size(); ++i)
    if (name == UISTATE_NAMES[i]) return static_cast<UISTATE>(i);
  return std::nullopt;
}

}  // namespace game

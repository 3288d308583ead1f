#pragma once
// The screen states of the UI state machine (stored and compared as integers).

namespace game {

enum class UISTATE : int {
  MENU = 0,
  LEAVE = 1,
  RESULT = 2,
  PAUSE = 3,
  INGAME = 4,
  SETTINGS = 5,
  STAGESELECT = 6,
  FINALRESULT = 7,
  ALBUM = 8,
};

const char* UISTATEName(UISTATE state);

}  // namespace game

/*
 * Appends one record per stage, numbered onward from levelButton with only the first unlocked,
 * then waits one physics step.
 */
#include "game/ui/LevelOrganizer.hpp"

#include "game/core/Const.hpp"

namespace game {

engine::Task LevelOrganizer::PreLoad() {
  for (int i = 0; i < Const::TOTAL_STAGE; ++i) {
    levelList.push_back(Level{levelButton, i == 0});
    levelButton += 1;
  }
  co_await engine::NextPhysicsStep{};
}

}  // namespace game

#pragma once
// The stage records behind the stage select, built once at start-up.
#include <vector>

#include "engine/assets/Reflect.hpp"

namespace game {

// One stage of the stage select.
struct Level {
  int levelText = 1;
  bool isUnlock = false;
  ENGINE_REFLECT(Level, levelText, isUnlock)
};

class LevelOrganizer : public engine::Behaviour {
 public:
  std::vector<Level> levelList;
  int levelButton = 1;

  engine::Task PreLoad();
};

}  // namespace game

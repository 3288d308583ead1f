#pragma once
// The cross-promotion list: the server's reply wrapped as {"apps": [...]}.
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "game/services/B_App.hpp"

namespace game {

struct B_Apps {
  std::vector<B_App> apps;
  ENGINE_REFLECT(B_Apps, apps)
};

}  // namespace game

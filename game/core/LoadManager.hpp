#pragma once
// Waits one physics step on its first frame; nothing else refers to it.
#include "game/core/SingletonComponent.hpp"

namespace game {

class LoadManager : public SingletonComponent<LoadManager> {
 public:
  void OnFirstFrame() override;
};

}  // namespace game

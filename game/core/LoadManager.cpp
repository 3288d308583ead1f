/*
 * Starts a task that ends after one physics step; its lambda captures nothing, so the suspended
 * coroutine does not depend on the closure.
 */
#include "game/core/LoadManager.hpp"

namespace game {

void LoadManager::OnFirstFrame() {
  StartTask([]() -> engine::Task { co_await engine::NextPhysicsStep{}; }());
}

}  // namespace game

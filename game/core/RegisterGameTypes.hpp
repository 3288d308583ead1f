#pragma once

namespace game {

// Registers every component of the game with the runtime's type registry, so that templates and
// the main scene can name them.
void RegisterGameTypes();

}  // namespace game

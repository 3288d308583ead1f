#pragma once
// The game's part of the end-to-end harness: the script commands that know about screens,
// stickers and phases, and the game's members of the state dump.

#include "engine/backend/headless/Harness.hpp"

namespace app {

void AddGameCommands();
// The bot: from the menu through every level (all nine stages when `levels` is not positive, else
// that many levels with seeded random offsets, refused drops and back keys); the exit code.
int RunAutoplay(engine::ScriptDriver& driver, long levels);
void AddGameDump();

}  // namespace app

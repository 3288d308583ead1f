#pragma once
// The game's part of the end-to-end harness: the script commands that know about screens,
// stickers and phases, and the game's members of the state dump.

namespace app {

void AddGameCommands();
void AddGameDump();

}  // namespace app

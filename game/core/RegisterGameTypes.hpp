#pragma once

namespace game {

// Registers every component of the game with the runtime's type registry, so that templates and
// the main scene can name them.
void RegisterGameTypes();

// Registers everything a running game needs: the runtime's components and asset loaders (audio
// clips decoded at `sampleRate`), the service kit's and the game's own.
void RegisterAllTypes(int sampleRate);

}  // namespace game

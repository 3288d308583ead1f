#pragma once
#include "Options.hpp"

namespace app {

// Builds the runtime with every system, loads the main scene and runs it; the exit code.
int RunGame(const Options& options);

}  // namespace app

#pragma once
// Runs part of a program in a child process of its own, as a fresh launch would, and takes back
// its exit code and a report it writes: how the harness starts the game again mid-script.
#include <functional>
#include <string>

namespace engine {

// Forks; the child runs `body`, which returns the child's exit code and fills `report`; the parent
// waits for it and receives the report. The exit code, 128 + the signal for a child killed by one,
// or 2 when no child could be started.
int RunInChild(const std::function<int(std::string& report)>& body, std::string& report);

}  // namespace engine

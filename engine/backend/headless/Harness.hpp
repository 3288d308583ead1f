#pragma once
// The end-to-end harness: script commands run on simulated time, and the state dump. Modules and
// the game add their own commands and dump members; the headless backend runs them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Json.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

// What a script command can do: advance frames and feed input.
class ScriptDriver {
 public:
  virtual ~ScriptDriver() = default;
  virtual Runtime& GetRuntime() = 0;
  // Runs one frame of the fixed step.
  virtual void Step() = 0;
  // Runs frames until `seconds` of real (simulated wall-clock) time have passed.
  void RunFor(double seconds);
  // Runs frames until the condition holds; false when `timeout` seconds passed first.
  bool RunUntil(const std::function<bool()>& condition, double timeout);
  virtual double FrameDelta() const = 0;
  // Screen size in pixels, for the pointer commands.
  virtual glm::ivec2 ScreenSize() const = 0;
  bool quitRequested = false;
};

struct ScriptCommand {
  std::string name;
  int minArgs = 0;
  int maxArgs = 0;
  std::string usage;
  // Carries the command out; false with a message when it cannot.
  std::function<bool(ScriptDriver&, const std::vector<std::string>& args, std::string& error)> run;
};

// Checks a command's arguments while the script is read, before anything runs.
using ArgumentCheck = std::function<bool(const std::vector<std::string>& args, std::string& error)>;

class Harness {
 public:
  static void AddCommand(ScriptCommand command);
  static const ScriptCommand* FindCommand(const std::string& name);
  static void AddArgumentCheck(const std::string& command, ArgumentCheck check);
  // Adds a member to the state dump; later additions of the same name replace earlier ones.
  static void AddDump(const std::string& member, std::function<Json()> produce);
  static Json Dump();
  static bool WriteDump(const std::string& file, std::string& error);
  static void Clear();

  // The runtime's own commands: wait, quit, dump, pointer in screen pixels, key back,
  // background, foreground.
  static void AddCoreCommands();
  // Numbers in script arguments; a script refuses any beyond MAX_NUMBER in size, so that seconds,
  // pixels and indices stay far inside what frame counts and conversions can hold.
  static constexpr double MAX_NUMBER = 1e6;
  static bool Number(const std::string& text, double& out);
  // The longest script read.
  static constexpr std::size_t MAX_SCRIPT_BYTES = 1024 * 1024;
};

struct ScriptLine {
  int line = 0;
  const ScriptCommand* command = nullptr;
  std::vector<std::string> args;
};

// Reads and checks a whole script (a regular file of at most MAX_SCRIPT_BYTES) before anything
// runs; false with "FILE:LINE: reason".
bool ParseScript(const std::string& file, std::vector<ScriptLine>& out, std::string& error);

}  // namespace engine

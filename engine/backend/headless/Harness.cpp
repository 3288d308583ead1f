/*
 * Parses test scripts and supplies the commands that play them. Commands, argument checks and dump
 * producers sit in one process-wide registry, which ParseScript consults to turn a text file into
 * checked lines that point at their commands, so registration has to come before parsing. The
 * input handlers push events and step the driver after each, so that a frame runs before the next
 * event arrives. Dumps collect Json from the registered producers in the order they were added.
 */
#include "engine/backend/headless/Harness.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

// Parsed script lines keep pointers into `commands`, so adding a new name after parsing may move
// the vector and leave them dangling.
struct Registry {
  std::vector<ScriptCommand> commands;
  std::map<std::string, ArgumentCheck> checks;
  std::vector<std::pair<std::string, std::function<Json()>>> dumps;
};

// A function-local static is built on the first call, so static initializers elsewhere can
// register in whatever order they run.
Registry& R() {
  static Registry registry;
  return registry;
}

}  // namespace

void ScriptDriver::RunFor(double seconds) {
  // Rounds up to whole frames: with a delta of 1/60, 0.02 s is 1.2 frames and runs 2. The 1e-9
  // keeps a quotient a hair above a whole number from costing an additional frame. Zero or
  // negative seconds run none.
  int frames = static_cast<int>(std::ceil(seconds / FrameDelta() - 1e-9));
  for (int i = 0; i < frames && !quitRequested; ++i) Step();
}

bool ScriptDriver::RunUntil(const std::function<bool()>& condition, double timeout) {
  double waited = 0;
  // The condition is tested before the timeout, so one that already holds costs no frame, and one
  // met by the last allowed step still succeeds.
  while (!condition()) {
    if (waited >= timeout || quitRequested) return false;
    Step();
    waited += FrameDelta();
  }
  return true;
}

void Harness::AddCommand(ScriptCommand command) {
  for (auto& c : R().commands)
    if (c.name == command.name) {
      // A repeated name is replaced in its slot, so the later registration wins and pointers to
      // the entry stay valid.
      c = std::move(command);
      return;
    }
  R().commands.push_back(std::move(command));
}

const ScriptCommand* Harness::FindCommand(const std::string& name) {
  for (const auto& c : R().commands)
    if (c.name == name) return &c;
  return nullptr;
}

// Checks are keyed by name alone, so one can be added before its command exists; a second check
// for the same name replaces the first.
void Harness::AddArgumentCheck(const std::string& command, ArgumentCheck check) {
  R().checks[command] = std::move(check);
}

void Harness::AddDump(const std::string& member, std::function<Json()> produce) {
  for (auto& d : R().dumps)
    if (d.first == member) {
      d.second = std::move(produce);
      return;
    }
  R().dumps.emplace_back(member, std::move(produce));
}

Json Harness::Dump() {
  Json out = Json::object();
  for (const auto& [member, produce] : R().dumps) {
    // A producer that throws a standard exception leaves null under its member, and the remaining
    // members are still collected.
    try {
      out[member] = produce();
    } catch (const std::exception& e) {
      out[member] = nullptr;
      Log::Error("Dump member '" + member + "' failed: " + e.what());
    }
  }
  return out;
}

bool Harness::WriteDump(const std::string& file, std::string& error) {
  // The replace handler substitutes invalid UTF-8 in strings; the default one would throw and lose
  // the whole dump.
  std::string text = Dump().dump(2, ' ', false, Json::error_handler_t::replace);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out || !(out << text << '\n')) {
    error = "cannot write the dump to '" + file + "'";
    return false;
  }
  return true;
}

void Harness::Clear() {
  // Lines parsed earlier point into the old registry and must not be run after this.
  R() = Registry();
}

bool Harness::Number(const std::string& text, double& out) {
  std::istringstream in(text);
  in >> out;
  // Requiring end of input refuses trailing characters: "1.5" passes, while "1.5x" stops at the x
  // and fails, as does empty text.
  return in && in.eof() && std::isfinite(out);
}

bool ParseScript(const std::string& file, std::vector<ScriptLine>& out, std::string& error) {
  // Only a regular file is read (a device or a pipe could feed it without end), and only so much.
  std::error_code code;
  // A missing file passes this test and is reported by the open below.
  if (std::filesystem::exists(file, code) && !std::filesystem::is_regular_file(file, code)) {
    error = file + ": the script is not a regular file";
    return false;
  }
  std::ifstream script(file, std::ios::binary);
  if (!script) {
    error = file + ": cannot open the script";
    return false;
  }
  // One byte more than the limit is requested, so a script of exactly the limit passes and a
  // longer one is noticed without reading it all. gcount then trims the buffer to what arrived.
  std::string all(Harness::MAX_SCRIPT_BYTES + 1, '\0');
  script.read(all.data(), static_cast<std::streamsize>(all.size()));
  all.resize(static_cast<std::size_t>(script.gcount()));
  if (all.size() > Harness::MAX_SCRIPT_BYTES) {
    error = file + ": the script is longer than " + std::to_string(Harness::MAX_SCRIPT_BYTES) + " bytes";
    return false;
  }
  std::istringstream in(all);
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    // Counted before blank and comment lines are skipped, so messages name the line as an editor
    // shows it.
    ++number;
    // A '#' cuts the line wherever it stands, even inside a word, so no argument can contain one;
    // nor can it contain spaces, as words split on them.
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    if (tokens.empty()) continue;
    const ScriptCommand* command = Harness::FindCommand(tokens[0]);
    std::string where = file + ":" + std::to_string(number) + ": ";
    if (!command) {
      error = where + "unknown command '" + tokens[0] + "'";
      return false;
    }
    int count = static_cast<int>(tokens.size()) - 1;
    if (count < command->minArgs || count > command->maxArgs) {
      error = where + "'" + tokens[0] + "' takes " + command->usage;
      return false;
    }
    std::vector<std::string> args(tokens.begin() + 1, tokens.end());
    for (const std::string& arg : args) {
      char* end = nullptr;
      double value = std::strtod(arg.c_str(), &end);
      // Text that is not entirely a number, such as a file name, skips the range test. "1e999"
      // overflows to infinity and is refused.
      bool numeric = end == arg.c_str() + arg.size();
      if (numeric && (std::isinf(value) || std::fabs(value) > Harness::MAX_NUMBER)) {
        error = where + "'" + tokens[0] + "': " + arg + " is out of range (at most " +
                std::to_string(static_cast<int>(Harness::MAX_NUMBER)) + " in size)";
        return false;
      }
    }
    std::string why;
    auto check = R().checks.find(command->name);
    // Runs last, so a check can rely on the argument count being within the command's limits.
    if (check != R().checks.end() && !check->second(args, why)) {
      error = where + "'" + tokens[0] + "': " + why;
      return false;
    }
    // Lines are appended to `out`; after a failure it still holds those before the bad one.
    out.push_back({number, command, std::move(args)});
  }
  return true;
}

namespace {

// Reads args[0] to args[count - 1] unchecked, so `count` must not exceed the arguments given; for
// script lines the command's minArgs ensures that.
bool Numbers(const std::vector<std::string>& args, std::size_t count, std::vector<double>& out,
             std::string& error) {
  out.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    if (!Harness::Number(args[i], out[i])) {
      error = "'" + args[i] + "' is not a number";
      return false;
    }
  return true;
}

void PushPointer(InputEvent::Kind kind, double x, double y) {
  Input::Push({kind, {static_cast<float>(x), static_cast<float>(y)}, 0});
}

}  // namespace

void Harness::AddCoreCommands() {
  AddCommand(
      {"wait", 1, 1, "one number of seconds", [](ScriptDriver& d, const auto& args, std::string& error) {
         std::vector<double> n;
         if (!Numbers(args, 1, n, error)) return false;
         d.RunFor(n[0]);
         return true;
       }});
  AddCommand({"quit", 0, 0, "no arguments", [](ScriptDriver& d, const auto&, std::string&) {
                // Only sets the flag, without a step; RunFor and RunUntil stop when they see it.
                d.quitRequested = true;
                return true;
              }});
  AddCommand({"dump", 1, 1, "a file name",
              [](ScriptDriver&, const auto& args, std::string& error) { return WriteDump(args[0], error); }});
  auto pointer = [](InputEvent::Kind kind) {
    // `kind` is captured by value because the handler outlives the call that made it.
    return [kind](ScriptDriver& d, const std::vector<std::string>& args, std::string& error) {
      std::vector<double> n;
      if (!Numbers(args, 2, n, error)) return false;
      PushPointer(kind, n[0], n[1]);
      d.Step();
      return true;
    };
  };
  AddCommand({"down", 2, 2, "X Y in screen pixels", pointer(InputEvent::Kind::POINTER_DOWN)});
  AddCommand({"move", 2, 2, "X Y in screen pixels", pointer(InputEvent::Kind::POINTER_MOVE)});
  AddCommand({"up", 2, 2, "X Y in screen pixels", pointer(InputEvent::Kind::POINTER_UP)});
  AddCommand({"tap", 2, 2, "X Y in screen pixels", [](ScriptDriver& d, const auto& args, std::string& error) {
                std::vector<double> n;
                if (!Numbers(args, 2, n, error)) return false;
                PushPointer(InputEvent::Kind::POINTER_DOWN, n[0], n[1]);
                // The step gives the press a frame of its own, apart from the release.
                d.Step();
                PushPointer(InputEvent::Kind::POINTER_UP, n[0], n[1]);
                d.Step();
                return true;
              }});
  AddCommand({"drag", 5, 5, "X1 Y1 X2 Y2 SECONDS", [](ScriptDriver& d, const auto& args, std::string& error) {
                std::vector<double> n;
                if (!Numbers(args, 5, n, error)) return false;
                PushPointer(InputEvent::Kind::POINTER_DOWN, n[0], n[1]);
                d.Step();
                // At least one move is made, so a drag of zero seconds still reaches its end point
                // before the release. With a delta of 0.25, one second gives 4 moves at t = 0.25,
                // 0.5, 0.75 and 1, and 6 steps with the press and release.
                int frames = std::max(1, static_cast<int>(std::ceil(n[4] / d.FrameDelta())));
                for (int i = 1; i <= frames; ++i) {
                  double t = static_cast<double>(i) / frames;
                  PushPointer(InputEvent::Kind::POINTER_MOVE, n[0] + (n[2] - n[0]) * t,
                              n[1] + (n[3] - n[1]) * t);
                  d.Step();
                }
                PushPointer(InputEvent::Kind::POINTER_UP, n[2], n[3]);
                d.Step();
                return true;
              }});
  AddCommand({"hold", 3, 3, "X Y SECONDS", [](ScriptDriver& d, const auto& args, std::string& error) {
                std::vector<double> n;
                if (!Numbers(args, 3, n, error)) return false;
                PushPointer(InputEvent::Kind::POINTER_DOWN, n[0], n[1]);
                d.Step();
                // These frames come on top of the press's own step. If a quit cuts them short, the
                // release is still pushed.
                d.RunFor(n[2]);
                PushPointer(InputEvent::Kind::POINTER_UP, n[0], n[1]);
                d.Step();
                return true;
              }});
  AddCommand({"key", 1, 1, "'back'", [](ScriptDriver& d, const auto& args, std::string& error) {
                if (args[0] != "back") {
                  error = "only 'key back' is known";
                  return false;
                }
                Input::Push({InputEvent::Kind::KEY_DOWN, {}, KEY_BACK});
                d.Step();
                return true;
              }});
  // The device's screen resized or turned: the framebuffer it now offers and its insets.
  AddCommand({"screen", 2, 4, "WIDTH HEIGHT [TOP BOTTOM] in pixels",
              [](ScriptDriver& d, const auto& args, std::string& error) {
                std::vector<double> n;
                if (!Numbers(args, args.size(), n, error)) return false;
                // Omitted insets become 0: "screen 1080 1920" is handled as 1080 1920 0 0.
                n.resize(4, 0.0);
                auto whole = [](double v) { return v >= 0 && v <= Screen::MAX_SIDE && v == std::floor(v); };
                // The whole-number test comes first and short-circuits, so DeviceChanged is not
                // called with a fraction cut off by the casts or a negative size. Either refusal
                // gives the same message.
                if (!std::all_of(n.begin(), n.end(), whole) ||
                    !Screen::DeviceChanged(static_cast<int>(n[0]), static_cast<int>(n[1]),
                                           static_cast<int>(n[2]), static_cast<int>(n[3]))) {
                  error = "a screen of 16 to 8192 whole pixels a side, insets of 0 to 4096";
                  return false;
                }
                d.Step();
                return true;
              }});
  AddCommand({"background", 0, 0, "no arguments", [](ScriptDriver& d, const auto&, std::string&) {
                // Set before the step, so the change is already in place when that frame runs.
                d.GetRuntime().SetApplicationPause(true);
                d.Step();
                return true;
              }});
  AddCommand({"foreground", 0, 0, "no arguments", [](ScriptDriver& d, const auto&, std::string&) {
                d.GetRuntime().SetApplicationPause(false);
                d.Step();
                return true;
              }});
}

}  // namespace engine

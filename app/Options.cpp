/*
 * Turns the argument list into an Options in one pass from left to right, where a branch may
 * consume the argument after its own. The first bad one ends the parse with false and a message in
 * `error`, and fields set before it keep their values. Limits on a single value are tested in its
 * branch; the rule that ties options to --headless waits until the end, so their order does not
 * matter.
 */
#include "Options.hpp"

#include <cmath>
#include <sstream>

namespace app {

namespace {

// Bounds that keep every frame count (seconds / frame delta) well within an int.
constexpr double MAX_SECONDS = 1e6;
constexpr double MIN_DT = 1e-3;
// A million seconds at 0.001 s each make 1,000,000,000 frames, under the 2,147,483,647 of a 32-bit
// int. Widening either bound has to keep that room.
constexpr long MAX_FRAMES = static_cast<long>(MAX_SECONDS / MIN_DT);

// Accepts a text if the number reaches its very end: `12` passes, while `12x`, `12 ` and an empty
// text fail.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  std::istringstream in(text);
  T value{};
  in >> value;
  if (!in || !in.eof()) return false;
  // NaN has to be refused here, because comparisons such as v < 0 or v > MAX_SECONDS are false for
  // it and would let it through.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return false;
  // Written last, so a refused text leaves the caller's value as it was.
  out = value;
  return true;
}

}  // namespace

// The defaults and limits named here are plain text, so a change to them in the code has to be
// repeated by hand.
const char* Usage() {
  return R"(Usage: scrapbeat [options]
Decorate diary pages with stickers, lines and colour while the music builds.

Options:
  --headless            run without a window on a deterministic clock
  --frames N            (headless) run N frames (after the script, if any)
  --seconds S           (headless) run S seconds of simulated time
  --dt SECONDS          (headless) fixed frame delta, default 1/60 (with --monkey: the seed's)
  --script FILE         (headless) run the script commands in FILE
  --dump FILE.json      (headless) write the state dump at exit
  --screenshot FILE.png (headless) save the last frame at exit
  --autoplay [LEVELS]   (headless) let the bot play; optionally a number of levels to play
  --draw-every-frame [FILE]  (headless) draw the screen every frame, as a window does; with FILE,
                        write each drawn frame's number and drawing time in ms there at exit
  --monkey N            (headless) a seeded random player sends N events and checks the game's
                        invariants every frame; exits with 6 and a replay script when one breaks
  --widget-demo         open the widget demo scene instead of the game
  --data-dir DIR        where saves go (default: $XDG_DATA_HOME/scrapbeat)
  --assets DIR          the resources store (default: the assets folder next to the build)
  --size WxH            framebuffer size in pixels (default 540x960)
  --safe-area TOP,BOTTOM  pixels at the top and bottom that a notch or system bar covers
  --platform NAME       android, ios, windows-editor, mac-editor or desktop
  --seed N              seed of every random choice (default 1 headless, a new one in a window)
  --debug               run as a development build: its log lines and the SDKs' debug checks
  --rss                 report resident memory at the menu, in the first level and its peak at
                        exit; in the window, quit once the menu has been reported
  --help                show this text
  --version             show the version
)";
}

// `args` holds the options alone; a program name in front would be refused as an unknown option.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` on to the value, so the loop does not read it as an option. The next argument is
    // taken as it stands, even one that starts with `--`.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--widget-demo") {
      out.widgetDemo = true;
    } else if (a == "--debug") {
      out.debugBuild = true;
    } else if (a == "--rss") {
      out.rss = true;
    } else if (a == "--autoplay") {
      out.autoplay = true;
      // The count is optional, so the next argument is taken if it does not start with `--`:
      // `--autoplay 3` takes the 3, `--autoplay --rss` leaves --rss to the loop.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        if (!ParseNumber(args[++i], out.autoplayLevels) || out.autoplayLevels < 1) {
          // The condition above has already moved `i`, so args[i] is the refused value, not the
          // option.
          error = "--autoplay takes a positive number of levels, not '" + args[i] + "'";
          return false;
        }
      }
    } else if (a == "--draw-every-frame") {
      out.drawEveryFrame = true;
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) out.frameTimes = args[++i];
    } else if (a == "--monkey") {
      if (!value(v)) return false;
      // Zero is allowed: the header of a replay script asks for --monkey 0, where the script
      // supplies the events.
      if (!ParseNumber(v, out.monkey) || out.monkey < 0) {
        error = "--monkey needs a number of events, not '" + v + "'";
        return false;
      }
    } else if (a == "--frames") {
      if (!value(v)) return false;
      // Negative numbers are refused because a value below 0 stands for an option not given in the
      // test at the end.
      if (!ParseNumber(v, out.frames) || out.frames < 0 || out.frames > MAX_FRAMES) {
        error = "--frames needs a whole number up to " + std::to_string(MAX_FRAMES) + ", not '" + v + "'";
        return false;
      }
    } else if (a == "--seconds") {
      if (!value(v)) return false;
      if (!ParseNumber(v, out.seconds) || out.seconds < 0 || out.seconds > MAX_SECONDS) {
        error = "--seconds needs a number of seconds up to " +
                std::to_string(static_cast<long>(MAX_SECONDS)) + ", not '" + v + "'";
        return false;
      }
    } else if (a == "--dt") {
      if (!value(v)) return false;
      if (!ParseNumber(v, out.dt) || out.dt < MIN_DT || out.dt > 1) {
        error = "--dt needs a frame delta between 0.001 and 1 second, not '" + v + "'";
        return false;
      }
      // Keeps Monkey::Vary from drawing a frame delta over the one asked for.
      out.dtGiven = true;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!ParseNumber(v, out.seed)) {
        error = "--seed needs a whole number, not '" + v + "'";
        return false;
      }
      out.seedGiven = true;
    } else if (a == "--size") {
      if (!value(v)) return false;
      auto x = v.find('x');
      int w = 0, h = 0;
      // `540x960` splits at the first x into 540 and 960; `540x960x2` fails, as `960x2` is not a
      // whole number. The locals keep a half-read size out of `out`.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
          w < 16 || h < 16 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT (16 to 8192 pixels each), not '" + v + "'";
        return false;
      }
      out.width = w;
      out.height = h;
    } else if (a == "--safe-area") {
      if (!value(v)) return false;
      auto comma = v.find(',');
      int top = -1, bottom = -1;
      if (comma == std::string::npos || !ParseNumber(v.substr(0, comma), top) ||
          !ParseNumber(v.substr(comma + 1), bottom) || top < 0 || bottom < 0 || top > 4096 || bottom > 4096) {
        error = "--safe-area needs TOP,BOTTOM (0 to 4096 pixels each), not '" + v + "'";
        return false;
      }
      out.insetTop = top;
      out.insetBottom = bottom;
      // Set for `0,0` as well, so a screen without insets can be asked for and Vary does not draw
      // a notch.
      out.insetsGiven = true;
    } else if (a == "--script") {
      // Text options go straight into their fields; paths and the platform name are not examined
      // in this function.
      if (!value(out.script)) return false;
    } else if (a == "--dump") {
      if (!value(out.dump)) return false;
    } else if (a == "--screenshot") {
      if (!value(out.screenshot)) return false;
    } else if (a == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (a == "--assets") {
      if (!value(out.assets)) return false;
    } else if (a == "--platform") {
      if (!value(out.platform)) return false;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return false;
    }
  }
  // Runs after the loop so that --headless may come last. `--frames 0` counts as given, since the
  // test is for 0 or more.
  if (!out.headless &&
      (!out.script.empty() || !out.dump.empty() || out.frames >= 0 || out.seconds >= 0 || out.monkey >= 0)) {
    error = "--script, --dump, --frames, --seconds and --monkey need --headless";
    return false;
  }
  return true;
}

}  // namespace app

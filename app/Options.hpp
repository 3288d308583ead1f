#pragma once
// The command line of scrapbeat.
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool autoplay = false;
  bool widgetDemo = false;
  bool debugBuild = false;  // behave as a development build, whatever the build type
  bool rss = false;
  bool drawEveryFrame = false;  // headless: draw the screen every frame, as a window does
  std::string frameTimes;       // and write how long each frame's drawing took there
  long frames = -1;
  double seconds = -1;
  double dt = 1.0 / 60.0;
  bool dtGiven = false;
  long autoplayLevels = -1;
  long monkey = -1;  // random events to send; 0 checks the invariants of a script's run only
  std::string script;
  std::string dump;
  std::string screenshot;
  std::string dataDir;
  std::string assets;
  std::string platform;
  unsigned seed = 1;
  bool seedGiven = false;
  int width = 540;
  int height = 960;
  int insetTop = 0;
  int insetBottom = 0;
  bool insetsGiven = false;
};

// False with a message naming the offending argument.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* Usage();

}  // namespace app

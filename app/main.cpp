// scrapbeat: the game's entry point. Parses the command line, prepares the data folder, the
// resources store and the runtime, builds the main scene and hands it to the headless runner or
// the window.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Game.hpp"
#include "Options.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/scrapbeat";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/scrapbeat";
  return "scrapbeat-data";
}

// The assets folder: the one given, else the source tree's, else one beside the binary.
std::string DefaultAssets(const char* argv0) {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates = {fs::path(SCRAPBEAT_SOURCE_ASSETS)};
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
  if (!ec) candidates.push_back(exe.parent_path() / "assets");
  for (const auto& c : candidates)
    if (fs::is_directory(c, ec)) return c.string();
  return "assets";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options options;
  std::string error;
  if (!app::ParseOptions(args, options, error)) {
    std::cerr << "scrapbeat: " << error << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << app::Usage();
    return 0;
  }
  if (options.version) {
    std::cout << "scrapbeat " << engine::Application::Version() << "\n";
    return 0;
  }
  if (!options.platform.empty()) {
    engine::RuntimePlatform platform;
    if (!engine::Application::ParsePlatform(options.platform, platform)) {
      std::cerr << "scrapbeat: unknown platform '" << options.platform
                << "' (android, ios, windows-editor, mac-editor or desktop)\n";
      return 2;
    }
    engine::Application::Platform(platform);
  }
  if (options.debugBuild) engine::Application::IsDebugBuild(true);
  if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
  if (options.assets.empty()) options.assets = DefaultAssets(argv[0]);
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    std::cerr << "scrapbeat: cannot use the data folder '" << options.dataDir << "': " << ec.message()
              << "\n";
    return 2;
  }
  return app::RunGame(options);
}

// targetgen: renders the target picture of every level scored by target spots, as the end-of-level
// snapshot shows the page, with every sticker on its target and the filling area filled.
//
//   targetgen [--assets DIR] [--out DIR] [--check] [LEVEL ...]
//
// LEVEL names a level ("2-1"); without any, every level template of the store. --check writes
// nothing and fails when a picture is missing or differs from what the level makes, or when a
// picture is left that no scored level makes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Resources.hpp"
#include "game/gameplay/LevelController.hpp"
#include "tools/targets/LevelStage.hpp"

namespace {

namespace fs = std::filesystem;

// Frames of growth allowed before a fill counts as never covering its area.
constexpr int MAX_FILL_FRAMES = 2000;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int Usage(const std::string& problem) {
  std::cerr << "targetgen: " << problem << "\n"
            << "usage: targetgen [--assets DIR] [--out DIR] [--check] [LEVEL ...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path assets = SCRAPBEAT_SOURCE_ASSETS;
  fs::path out;
  bool check = false;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--assets" || a == "--out") && i + 1 < argc)
      (a == "--assets" ? assets : out) = argv[++i];
    else if (a == "--check")
      check = true;
    else if (!a.empty() && a[0] == '-')
      return Usage("unknown option '" + a + "'");
    else
      names.push_back(a);
  }
  if (out.empty()) out = assets / "Sprites" / "Targets";

  engine::Resources::SetRoot(assets.string());
  tools::LevelStage::RegisterTypes();
  bool all = names.empty();
  if (all) names = tools::LevelStage::LevelNames();

  bool failed = false;
  std::set<std::string> made;
  for (const std::string& name : names) {
    tools::LevelStage stage;
    if (!stage.Load(name)) {
      failed = true;
      continue;
    }
    game::LevelController* level = stage.Level();
    if (!level->UsingTargetedCompletion()) continue;
    std::string note;
    if (level->usingFilling) {
      int frames = stage.GrowFill(MAX_FILL_FRAMES);
      if (frames < 0) {
        std::cerr << name << ": the fill never covers its area\n";
        failed = true;
        continue;
      }
      note = " (the fill covers its area after " + std::to_string(frames) + " frames)";
    }
    stage.PlaceOnTargets();
    std::vector<std::uint8_t> png = stage.Picture().EncodePng();
    fs::path path = out / (name + ".png");
    made.insert(path.filename().string());
    if (fs::exists(path) && ReadFile(path) == png) continue;
    if (check) {
      std::cerr << path.string() << ": " << (fs::exists(path) ? "stale" : "missing") << "\n";
      failed = true;
      continue;
    }
    fs::create_directories(out);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!file.flush()) {
      std::cerr << path.string() << ": cannot write\n";
      failed = true;
      continue;
    }
    std::cout << "wrote " << path.string() << note << "\n";
  }
  std::error_code ec;
  if (all)
    for (const auto& entry : fs::directory_iterator(out, ec))
      if (entry.path().extension() == ".png" && !made.count(entry.path().filename().string())) {
        std::cerr << entry.path().string() << ": no scored level makes it\n";
        failed = true;
      }
  return failed ? 1 : 0;
}

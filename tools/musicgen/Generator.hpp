#pragma once
// Turns the recipes of content/music/ into the files under assets/Audio/:
//   stage<N>.json -> Beats/<N>/<layer>.ogg (the seven layers of stage N)
//   menu.json     -> BGM/BGM.ogg
//   sfx.json      -> SFX/<effect>.ogg
#include <filesystem>
#include <ostream>

namespace musicgen {

class Generator {
 public:
  // Renders everything, printing one line per file written. Throws std::runtime_error naming the
  // recipe and the place in it when a recipe is wrong; nothing is written then.
  static void Run(const std::filesystem::path& content, const std::filesystem::path& output,
                  std::ostream& out);

  // Peak limit of any mix of a stage's layers and of the menu music; below -1 dBFS with a margin
  // for rounding to 16 bits.
  static constexpr double PEAK_DB = -1.2;
};

}  // namespace musicgen

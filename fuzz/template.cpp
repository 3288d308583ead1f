// Object templates (levels, screens): any text builds a detached object tree or is refused, never a
// fault. Every component type of the game is known, as when the game runs; the resources store is
// an empty folder, so asset references fail fast (images and sounds have targets of their own).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "game/core/RegisterGameTypes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "scrapbeat-fuzz-XXXXXX").string();
    engine::Resources::SetRoot(::mkdtemp(pattern.data()));
    game::RegisterAllTypes(48000);
    return true;
  }();
  (void)ready;
  std::string error;
  engine::JsonLimits limits;
  limits.maxBytes = 4 * 1024 * 1024;
  auto parsed = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), error, limits);
  if (!parsed || !parsed->is_object()) return 0;
  std::vector<std::string> errors;
  auto object = engine::Build(*parsed, "fuzz", errors);
  return 0;
}

// The resources store's read path: any file is read within its kind's limit and decoded or refused
// as a text asset, an object template and a picture, never a fault. The first bytes pick which.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Resources.hpp"
#include "engine/assets/Template.hpp"
#include "engine/render/SpriteAsset.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "scrapbeat-fuzz-XXXXXX").string();
    std::filesystem::path folder = ::mkdtemp(pattern.data());
    engine::Resources::SetRoot(folder.string());
    engine::RegisterTemplateLoader();
    engine::SpriteAsset::RegisterLoader();
    return folder;
  }();
  const bool picture = size >= 8 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
  const std::filesystem::path file = root / (picture ? "a.png" : "a.json");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (picture) {
    engine::Resources::Load<engine::SpriteAsset>("a");
  } else {
    engine::Resources::Load<engine::TextAsset>("a");
    engine::Resources::Load<engine::Template>("a");
  }
  engine::Resources::ClearCache();
  std::filesystem::remove(file);
  return 0;
}

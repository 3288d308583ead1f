// The preferences file: any bytes in prefs.json open without a fault; what was loaded saves and
// reopens as the same values.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/PrefsStore.hpp"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "scrapbeat-fuzz-XXXXXX").string();
    return std::filesystem::path(::mkdtemp(pattern.data()));
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = Folder();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
  std::ofstream(folder / engine::PrefsStore::FILE_NAME, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string loaded;
  {
    engine::PrefsStore store(folder);
    loaded = store.Serialize();
    if (!store.Save()) std::abort();
  }
  engine::PrefsStore again(folder);
  if (again.Serialize() != loaded) std::abort();
  return 0;
}

// The stored player record: any text under "_data" loads as some record without a fault, and the
// record loaded saves and loads again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/Prefs.hpp"
#include "game/core/UserData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::PrefsStore store;
  engine::Prefs::Use(&store);
  store.SetString(game::UserData::KEY, std::string(reinterpret_cast<const char*>(data), size));
  game::UserData loaded = game::UserData::Load();
  loaded.Save();
  if (!(game::UserData::Load() == loaded)) std::abort();
  engine::Prefs::Use(nullptr);
  return 0;
}

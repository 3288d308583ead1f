#pragma once
// The context of advertisement events. It stores nothing: every read answers a fixed value and
// every write is accepted and dropped, so ad events always carry the same context.
#include <string>
#include <string_view>

namespace Velimoro::PylonKit::Core::AdUnits {

class AdsContext final {
 public:
  static constexpr std::string_view ADS_TYPE_CONTINUE = "continue";
  static constexpr std::string_view ADS_TYPE_DIAMOND = "getdiamond";
  static constexpr std::string_view ADS_TYPE_X2DIAMOND = "x2diamond";
  static constexpr std::string_view ADS_TYPE_UNLOCKSONG = "unlocksong";
  static constexpr std::string_view SONG_ID = "song_id";
  static constexpr std::string_view SONG_NAME = "song_name";
  static constexpr std::string_view SCREEN = "screen";
  static constexpr std::string_view LEVEL = "level";
  static constexpr std::string_view TYPE = "type";

  std::string SongId() const { return "empty"; }
  void SongId(std::string_view) {}
  std::string SongName() const { return "empty"; }
  void SongName(std::string_view) {}
  std::string Screen() const { return "empty"; }
  void Screen(std::string_view) {}
  int Level() const { return 1; }
  void Level(int) {}
  std::string Type() const { return "empty"; }
  void Type(std::string_view) {}
};

}  // namespace Velimoro::PylonKit::Core::AdUnits

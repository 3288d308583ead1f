#pragma once
// The player's album: every completed page kept as the player made it, one record and one picture
// per stage and level in the `album/` folder of the data folder. A replayed page keeps its best
// version (the higher match; for pages without a score, the latest). Each record is written like
// the preferences (a new file renamed over the old one), so a save cut off at any moment leaves the
// page's old version or its new one; a record or picture that cannot be read is skipped and logged,
// and the other pages stay.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "engine/render/SpriteAsset.hpp"
#include "engine/render/Texture.hpp"

namespace game {

struct AlbumPage {
  int stage = 1;
  int level = 1;
  // The match in percent, for pages scored against a target picture.
  bool scored = false;
  float match = 0.0f;
  std::string date;     // UTC, "YYYY-MM-DD"
  std::string picture;  // the picture's file name in the album folder
  ENGINE_REFLECT(AlbumPage, stage, level, scored, match, date, picture)
};

class Album {
 public:
  static constexpr const char* FOLDER = "album";
  // Pictures are kept at most this large on a side; larger ones are scaled down before saving.
  static constexpr int MAX_SIDE = 400;
  static constexpr std::size_t MAX_RECORD_BYTES = 4 * 1024;
  static constexpr std::size_t MAX_PICTURE_BYTES = 2 * 1024 * 1024;
  // Levels 1 to 3 of a stage, and the bonus page (4) of the stages after the first.
  static constexpr int LEVELS = 4;

  // The album in `dataDir/album`; an empty path keeps it in memory only. Only the copy of the game
  // that holds the data folder is its `writer`: another reads the pages and keeps none, and leaves
  // what the writer's saves in flight have written alone.
  explicit Album(std::filesystem::path dataDir, bool writer = true);

  // The album of the application's data folder, opened on first use; its writer when the
  // preferences store holds the folder.
  static Album& Current();
  // Forgets the current album, so the next Current() reads the folder again (tests, restarts).
  static void Reset();

  // Keeps a completed page (the region of `picture` that shows it); false (logged) when it could
  // not be stored, or when the kept version is better and stays.
  bool Keep(int stage, int level, bool scored, float match, const engine::Texture& picture,
            const engine::Rect& region);

  // Every kept page, by stage then level.
  const std::vector<AlbumPage>& Pages() const { return pages_; }
  const AlbumPage* Find(int stage, int level) const;
  // How many of the stage's levels 1 to 3 are kept.
  int Done(int stage) const;
  // The page's picture, scaled down to at most `maxSide` on a side; null (logged) when it cannot
  // be read.
  std::shared_ptr<engine::SpriteAsset> Picture(const AlbumPage& page, int maxSide = MAX_SIDE) const;
  // The picture as the file holds it, or an empty texture.
  engine::Texture PictureTexture(const AlbumPage& page) const;

  // The order in which pages were kept: a later page has a higher serial.
  static long Serial(const AlbumPage& page);
  // Whether a new version replaces the kept one.
  static bool Better(const AlbumPage& next, const AlbumPage& kept);
  // An image scaled down (averaging whole blocks of pixels) to at most maxSide on a side.
  static engine::Texture Shrink(const engine::Texture& image, const engine::Rect& region, int maxSide);

 private:
  void Load();
  std::optional<AlbumPage> ReadRecord(const std::filesystem::path& file) const;
  std::filesystem::path RecordPath(int stage, int level) const;

  std::filesystem::path folder_;
  std::vector<AlbumPage> pages_;
  long serial_ = 0;
  bool writer_ = true;
};

}  // namespace game

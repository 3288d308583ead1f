/*
 * Keeps at most one picture page for each stage and level, as a PNG and a JSON record in the album
 * folder, or in memory when there is no data folder. Load fills pages_ from the valid records,
 * Keep replaces a page when the new one is good enough, and Picture turns a kept page into a
 * sprite. A rising serial number gives each saved picture a new name, so the old picture stays
 * usable until the record names the new one. Only the writer changes the folder; another copy just
 * reads it.
 */
#include "game/ui/Album.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <set>

#include "engine/core/Application.hpp"
#include "engine/platform/DurableFile.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/core/Const.hpp"
#include "game/core/KVX.hpp"

namespace game {

namespace fs = std::filesystem;

namespace {

// Holds the album that Current creates and Reset destroys; references and page pointers taken from
// it end with Reset.
std::unique_ptr<Album>& Shared() {
  static std::unique_ptr<Album> album;
  return album;
}

std::string Stem(int stage, int level) {
  return "page-" + std::to_string(stage) + "-" + std::to_string(level);
}

// A picture name the album itself could have written for that page: "page-S-L-N.png".
bool OwnPictureName(const std::string& name, int stage, int level) {
  // The name comes from a record and is joined to the folder path, so only digits may stand
  // between prefix and suffix: "page-3-2-7.png" passes for stage 3, level 2, while a name with a
  // path separator there fails.
  const std::string prefix = Stem(stage, level) + "-";
  const std::string suffix = ".png";
  // The name must be longer than prefix and suffix together, which leaves room for at least one
  // digit.
  if (name.size() <= prefix.size() + suffix.size() || name.size() > 64) return false;
  if (name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number after the last dash: "page-3-2-17.png" gives 17. A name without one gives 0.
long SerialOf(const std::string& name) {
  const auto dash = name.rfind('-');
  const auto dot = name.rfind('.');
  if (dash == std::string::npos || dot == std::string::npos || dot <= dash + 1) return 0;
  return std::strtol(name.substr(dash + 1, dot - dash - 1).c_str(), nullptr, 10);
}

// The date is in UTC, so it can differ from the player's local day.
std::string Today() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

// Pictures of a memory-only album, by file name.
std::map<std::string, engine::Texture>& MemoryPictures() {
  static std::map<std::string, engine::Texture> pictures;
  return pictures;
}

}  // namespace

Album::Album(fs::path dataDir, bool writer)
    : folder_(dataDir.empty() ? fs::path() : dataDir / FOLDER), writer_(writer) {
  // The picture map is shared by all memory-only albums of the process, so a new one has to empty
  // it.
  if (folder_.empty()) MemoryPictures().clear();
  Load();
}

// Whether this copy is the writer is settled when the album is created and holds until Reset.
Album& Album::Current() {
  if (!Shared())
    Shared() = std::make_unique<Album>(fs::path(engine::Application::DataPath()),
                                       !engine::Prefs::Store().HeldElsewhere());
  return *Shared();
}

void Album::Reset() {
  Shared().reset();
}

fs::path Album::RecordPath(int stage, int level) const {
  return folder_ / (Stem(stage, level) + ".json");
}

// Returns the page only if each field is in range and the file name fits the stage and level
// inside. A record copied under another page's name is skipped, so Load cannot list a page twice.
std::optional<AlbumPage> Album::ReadRecord(const fs::path& file) const {
  std::string text, error;
  if (engine::DurableFile::Read(file, MAX_RECORD_BYTES, text, error) != engine::DurableFile::ReadStatus::OK) {
    KVX::LogError("Album: " + file.filename().string() + " cannot be read (" + error +
                  "); the page is skipped");
    return std::nullopt;
  }
  AlbumPage page;
  std::vector<std::string> errors;
  const bool read = engine::FromJson(text, page, errors);
  const bool valid = read && page.stage >= 1 && page.stage <= Const::TOTAL_STAGE && page.level >= 1 &&
                     page.level <= LEVELS && std::isfinite(page.match) && page.match <= 100.0f &&
                     page.match >= -1000.0f && page.date.size() <= 32 &&
                     file.filename() == RecordPath(page.stage, page.level).filename() &&
                     OwnPictureName(page.picture, page.stage, page.level);
  if (!valid) {
    KVX::LogError("Album: " + file.filename().string() + " is not a page record" +
                  (errors.empty() ? std::string() : " (" + errors.front() + ")") + "; the page is skipped");
    return std::nullopt;
  }
  return page;
}

void Album::Load() {
  pages_.clear();
  if (folder_.empty()) return;
  std::error_code code;
  // symlink_status does not follow links, so a folder that is a link is not read and the album
  // starts empty.
  if (!fs::is_directory(fs::symlink_status(folder_, code))) return;
  std::vector<fs::path> records, pictures, leftovers;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, code)) {
    const std::string name = entry.path().filename().string();
    // Tested first, so that a temporary file is not taken for a record or picture whose name
    // pattern it also fits.
    if (name.find(engine::DurableFile::TEMPORARY_INFIX) != std::string::npos)
      leftovers.push_back(entry.path());
    else if (name.starts_with("page-") && name.ends_with(".json"))
      records.push_back(entry.path());
    else if (name.starts_with("page-") && name.ends_with(".png"))
      pictures.push_back(entry.path());
  }
  std::sort(records.begin(), records.end());
  std::set<std::string> kept;
  for (const fs::path& file : records)
    if (auto page = ReadRecord(file)) {
      kept.insert(page->picture);
      // Continues after the highest number in use: with 17 on disk the next picture gets 18 and
      // cannot overwrite a kept one.
      serial_ = std::max(serial_, SerialOf(page->picture));
      pages_.push_back(*page);
    }
  // What a save cut off half-way left behind: its temporary files, and a new picture that no record
  // names yet (or an old one that a newer record replaced). Only the writer's: for another copy
  // they may be a save of the writer in flight.
  if (!writer_) {
    leftovers.clear();
    pictures.clear();
  }
  for (const fs::path& file : leftovers) fs::remove(file, code);
  // Only pictures named by a valid record stay; the picture of a skipped record goes too.
  for (const fs::path& file : pictures)
    if (!kept.contains(file.filename().string())) fs::remove(file, code);
  std::sort(pages_.begin(), pages_.end(), [](const AlbumPage& a, const AlbumPage& b) {
    return a.stage != b.stage ? a.stage < b.stage : a.level < b.level;
  });
}

// The pointer leads into pages_ and is good only until Keep or Load changes the list.
const AlbumPage* Album::Find(int stage, int level) const {
  for (const AlbumPage& page : pages_)
    if (page.stage == stage && page.level == level) return &page;
  return nullptr;
}

int Album::Done(int stage) const {
  return static_cast<int>(std::count_if(pages_.begin(), pages_.end(), [stage](const AlbumPage& page) {
    // Levels above 3 do not count towards the stage.
    return page.stage == stage && page.level <= 3;
  }));
}

long Album::Serial(const AlbumPage& page) {
  return SerialOf(page.picture);
}

// Scores decide only when both versions are scored; otherwise the new one wins. A tie also goes to
// the new one: 80 replaces 80, but 79.5 does not.
bool Album::Better(const AlbumPage& next, const AlbumPage& kept) {
  return !(next.scored && kept.scored) || next.match >= kept.match;
}

// Averages square blocks of step x step pixels. A 1000 x 600 region with maxSide 256 gives step
// (1000 + 255) / 256 = 4 and a picture of 250 x 150. An empty region or a maxSide of 0 gives an
// empty texture.
engine::Texture Album::Shrink(const engine::Texture& image, const engine::Rect& region, int maxSide) {
  // Rounding outwards takes in pixels the region covers only in part; the clamps then keep the
  // corners inside the image.
  const int x0 = std::clamp(static_cast<int>(std::floor(region.x)), 0, image.Width());
  const int y0 = std::clamp(static_cast<int>(std::floor(region.y)), 0, image.Height());
  const int x1 = std::clamp(static_cast<int>(std::ceil(region.XMax())), x0, image.Width());
  const int y1 = std::clamp(static_cast<int>(std::ceil(region.YMax())), y0, image.Height());
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0 || maxSide <= 0) return {};
  // Rounded up, because rounding down would leave the longer side above maxSide.
  const int step = std::max(1, (std::max(w, h) + maxSide - 1) / maxSide);
  const int outW = std::max(1, w / step), outH = std::max(1, h / step);
  const std::vector<engine::Color32> pixels = image.StraightPixels();
  engine::Texture out(outW, outH);
  std::span<engine::Color32> target = out.Pixels();
  for (int y = 0; y < outH; ++y)
    for (int x = 0; x < outW; ++x) {
      unsigned sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < step; ++dy)
        for (int dx = 0; dx < step; ++dx) {
          const engine::Color32& p =
              pixels[static_cast<std::size_t>(y0 + y * step + dy) * image.Width() + (x0 + x * step + dx)];
          sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
        }
      const unsigned n = static_cast<unsigned>(step * step);
      // Adding half the count rounds to the nearest value: with 4 pixels and a sum of 10, (10 + 2)
      // / 4 = 3.
      auto avg = [n](unsigned s) { return static_cast<std::uint8_t>((s + n / 2) / n); };
      target[static_cast<std::size_t>(y) * outW + x] = {avg(sum[0]), avg(sum[1]), avg(sum[2]), avg(sum[3])};
    }
  out.Apply();
  return out;
}

// Returns true only when the page was stored. The list in memory changes last, so a refused or
// failed save leaves pages_ as it was.
bool Album::Keep(int stage, int level, bool scored, float match, const engine::Texture& picture,
                 const engine::Rect& region) {
  if (stage < 1 || stage > Const::TOTAL_STAGE || level < 1 || level > LEVELS || !std::isfinite(match))
    return false;
  // Capped at 100, the highest match ReadRecord accepts when the page is loaded again.
  AlbumPage page{stage, level, scored, std::min(match, 100.0f), Today(), {}};
  const AlbumPage* kept = Find(stage, level);
  if (kept && !Better(page, *kept)) {
    KVX::Log("Album: the kept version of page " + std::to_string(stage) + "-" + std::to_string(level) +
             " matches better and stays");
    return false;
  }
  // A memory-only album shares no folder, so it may keep pages without being the writer.
  if (!writer_ && !folder_.empty()) {
    KVX::LogError("Album: another copy of the game is using the data folder; page " + std::to_string(stage) +
                  "-" + std::to_string(level) + " is not kept");
    return false;
  }
  const engine::Texture small = Shrink(picture, region, MAX_SIDE);
  if (small.Empty()) return false;
  page.picture = Stem(stage, level) + "-" + std::to_string(++serial_) + ".png";
  const std::string old = kept ? kept->picture : std::string();
  if (folder_.empty()) {
    // The names differ because the serial has just gone up, so erasing the old entry cannot hit
    // the new one.
    MemoryPictures()[page.picture] = small;
    MemoryPictures().erase(old);
  } else {
    std::error_code code;
    // Links are never followed: an album folder that is one stays as it is and keeps nothing.
    if (fs::is_symlink(fs::symlink_status(folder_, code))) {
      KVX::LogError("Album: " + folder_.string() + " is a link; the page is not kept");
      return false;
    }
    fs::create_directories(folder_, code);
    const std::vector<std::uint8_t> png = small.EncodePng();
    std::string error;
    // The picture first, then the record that names it: a save cut off between the two leaves the
    // old record and its old picture, and the next start removes the new picture that nothing names.
    if (png.empty() || png.size() > MAX_PICTURE_BYTES ||
        !engine::DurableFile::Replace(folder_ / page.picture,
                                      std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                                      nullptr, error) ||
        !engine::DurableFile::Replace(RecordPath(stage, level), engine::ToJson(page), nullptr, error)) {
      KVX::LogError("Album: page " + std::to_string(stage) + "-" + std::to_string(level) +
                    " could not be kept: " + (error.empty() ? "the picture is too large" : error));
      // The picture may already be written when the record fails; without its record it would be a
      // leftover.
      fs::remove(folder_ / page.picture, code);
      return false;
    }
    // Safe to delete only now that the record on disk names the new picture.
    if (!old.empty()) fs::remove(folder_ / old, code);
  }
  // This ends the life of the page that kept points to, so kept must not be used from here on.
  std::erase_if(pages_, [&](const AlbumPage& p) { return p.stage == stage && p.level == level; });
  pages_.push_back(page);
  std::sort(pages_.begin(), pages_.end(), [](const AlbumPage& a, const AlbumPage& b) {
    return a.stage != b.stage ? a.stage < b.stage : a.level < b.level;
  });
  return true;
}

// Returns an empty texture when the picture is missing or cannot be decoded, which Picture turns
// into a null sprite.
engine::Texture Album::PictureTexture(const AlbumPage& page) const {
  if (folder_.empty()) {
    auto found = MemoryPictures().find(page.picture);
    return found == MemoryPictures().end() ? engine::Texture() : found->second;
  }
  // Fails on an unreadable file as well as on bytes that do not decode as PNG.
  auto read = [this](const std::string& name, engine::Texture& texture, std::string& error) {
    std::string bytes;
    return engine::DurableFile::Read(folder_ / name, MAX_PICTURE_BYTES, bytes, error) ==
               engine::DurableFile::ReadStatus::OK &&
           texture.LoadPngFromMemory(
               std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), name);
  };
  std::string error;
  engine::Texture texture;
  if (read(page.picture, texture, error)) return texture;
  // Another copy's view of the album goes stale as the writer replaces pages: the record on disk
  // names the picture now.
  if (!writer_) {
    const std::optional<AlbumPage> now = ReadRecord(RecordPath(page.stage, page.level));
    // The same name has just failed, so only a different one is worth a second read.
    if (now && now->picture != page.picture) {
      error.clear();
      if (read(now->picture, texture, error)) return texture;
    }
  }
  KVX::LogError("Album: the picture of page " + std::to_string(page.stage) + "-" +
                std::to_string(page.level) + " cannot be read" +
                (error.empty() ? std::string() : " (" + error + ")") + "; it is skipped");
  return {};
}

std::shared_ptr<engine::SpriteAsset> Album::Picture(const AlbumPage& page, int maxSide) const {
  const engine::Texture full = PictureTexture(page);
  if (full.Empty()) return nullptr;
  // A picture that already fits keeps its size; a larger one is shrunk whole, so that its longer
  // side is at most maxSide.
  auto texture = std::make_shared<engine::Texture>(
      maxSide >= std::max(full.Width(), full.Height())
          ? full
          : Shrink(full, {0.0f, 0.0f, static_cast<float>(full.Width()), static_cast<float>(full.Height())},
                   maxSide));
  auto sprite = std::make_shared<engine::SpriteAsset>();
  sprite->sprite = engine::Sprite::FromTexture(std::move(texture), {0.5f, 0.5f});
  return sprite;
}

}  // namespace game

/*
 * Loads one JSON object of preferences at construction, serves typed reads and writes from memory
 * under a single mutex, and writes the object back on Save or Flush. Load tries the main file and
 * then the backup, and its outcome sets two flags that Save obeys: fileIsGood_ decides whether the
 * file on disk may become the new backup, and saveRefused_ blocks writing altogether. Setters and
 * deletions change only the memory and mark dirty_, so nothing reaches the disk until a save
 * succeeds.
 */
#include "engine/platform/PrefsStore.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/platform/BoundedJson.hpp"
#include "engine/platform/DurableFile.hpp"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// The shortest decimal text that reads back as the same float, so 0.1f is stored as 0.1.
double ShortestDouble(float value) {
#ifdef __EMSCRIPTEN__
  // That standard library has no floating-point to_chars: the fewest digits that read back.
  if (!std::isfinite(value)) return value;
  char text[32];
  // Nine significant digits (max_digits10) are enough for any float to read back, so the loop ends
  // with a matching text; 0.1f already matches at one digit.
  for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return std::strtod(text, nullptr);
#else
  char text[32];
  // The float overload writes the shortest text, "0.1" for 0.1f. Widening the float directly would
  // put 0.10000000149011612 in the file.
  auto written = std::to_chars(text, text + sizeof text, value);
  double result = value;
  std::from_chars(text, written.ptr, result);
  return result;
#endif
}

// Text as the file will hold it: invalid UTF-8 replaced, exactly as a reload would return it.
std::string AsStored(std::string_view value) {
  // One invalid byte becomes the three bytes of U+FFFD, so the result can be longer than the
  // input. The setters therefore measure the text after this step, not before.
  return Json::parse(Json(std::string(value)).dump(-1, ' ', false, Json::error_handler_t::replace))
      .get<std::string>();
}

// Two-space indented, one member a line, members in the order they were first set.
std::string StoredText(const Json& values) {
  return values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(std::filesystem::path dataDir)
    : file_(dataDir / FILE_NAME), backup_(file_.string() + BACKUP_SUFFIX) {
  Load();
}

void PrefsStore::Load() {
  DurableFile::RemoveTemporaries(file_);
  DurableFile::RemoveTemporaries(backup_);
  Source main = ReadFile(file_);
  // A good main file ends the load without reading the backup, so a damaged backup cannot turn
  // saving off in that case.
  if (main == Source::GOOD) {
    fileIsGood_ = true;
    return;
  }
  Source backup = ReadFile(backup_);
  // One file left in place is enough to refuse saves, because a save writes the main path and may
  // also replace the backup. Values read from a good backup are still served from memory.
  if (main == Source::KEPT || backup == Source::KEPT) {
    Log::Error(
        "Prefs: saving is off for this run: an unreadable file could not be set aside and a save "
        "would destroy it");
    saveRefused_ = true;
  }
  // fileIsGood_ stays false on this path, so the next save does not put anything over the backup
  // these values came from.
  if (backup == Source::GOOD) {
    Log::Warning("Prefs: " + Quoted(file_) + (main == Source::MISSING ? " is missing" : " is unreadable") +
                 "; read the backup " + Quoted(backup_));
  } else if (main == Source::MISSING && backup == Source::MISSING) {
    Log::Info("Prefs: no stored preferences at " + Quoted(file_) + "; starting empty");
  } else {
    Log::Error("Prefs: neither " + Quoted(file_) + " nor " + Quoted(backup_) +
               " could be read; starting with empty preferences");
  }
}

// Assigns values_ only when it returns GOOD, so a failed main file leaves the store empty for the
// backup attempt. The object check matters because a valid document such as [1] parses but has no
// keys.
PrefsStore::Source PrefsStore::ReadFile(const std::filesystem::path& path) {
  std::string text;
  std::string error;
  DurableFile::ReadStatus status = DurableFile::Read(path, MAX_FILE_BYTES, text, error);
  if (status == DurableFile::ReadStatus::MISSING) return Source::MISSING;
  if (status == DurableFile::ReadStatus::OK) {
    std::optional<Json> parsed =
        BoundedJson::Parse(text, {MAX_FILE_BYTES, MAX_DEPTH, MAX_STRING_BYTES}, error);
    if (parsed && parsed->is_object()) {
      values_ = std::move(*parsed);
      return Source::GOOD;
    }
    if (parsed) error = "the top level is not a JSON object";
  }
  // Whatever exists and was not read (damaged, unreadable, a link, a pipe) is moved out of the way
  // so that no save replaces it.
  Log::Error("Prefs: " + Quoted(path) +
             (status == DurableFile::ReadStatus::FAILED ? " cannot be read: " : " is corrupt: ") + error);
  std::string moveError;
  // Once the file is moved, its path is free and a later save destroys nothing; if the move fails,
  // KEPT makes Load refuse saves.
  if (auto aside = DurableFile::KeepAside(path, moveError)) {
    Log::Warning("Prefs: kept the unread file as " + Quoted(*aside));
    return Source::CORRUPT;
  }
  Log::Error("Prefs: " + moveError);
  return Source::KEPT;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (found == values_.end() || !found->is_string()) return std::string(fallback);
  return found->get<std::string>();
}

int PrefsStore::GetInt(std::string_view key, int fallback) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (found == values_.end()) return fallback;
  // Parsed non-negative integers are held as unsigned, while those put in by SetInt are signed, so
  // both forms are handled. The unsigned test comes first because is_number_integer is true for
  // both. A stored 3000000000 gives the fallback instead of wrapping to a negative int.
  if (found->is_number_unsigned()) {
    auto value = found->get<std::uint64_t>();
    return value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(value)
                                                                                : fallback;
  }
  if (!found->is_number_integer()) return fallback;
  auto value = found->get<std::int64_t>();
  bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
  return fits ? static_cast<int>(value) : fallback;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  // Integers are not converted: a file holding 2 gives the fallback. Values from SetFloat survive
  // a reload because whole numbers are dumped with a decimal point, as 2.0.
  if (found == values_.end() || !found->is_number_float()) return fallback;
  auto value = static_cast<float>(found->get<double>());
  // A double beyond the float range, such as 1e300, becomes infinity when narrowed and is answered
  // with the fallback.
  return std::isfinite(value) ? value : fallback;
}

// Applies the string limit used for loading, since a single longer key or value would make the
// whole file count as corrupt on the next start. Exactly 65536 bytes still pass. The log shows at
// most the first 64 bytes of the key.
bool PrefsStore::Accepts(std::string_view key, std::size_t valueBytes) const {
  if (key.size() <= MAX_STRING_BYTES && valueBytes <= MAX_STRING_BYTES) return true;
  Log::Error("Prefs: key or value of '" + std::string(key.substr(0, 64)) + "' is longer than " +
             std::to_string(MAX_STRING_BYTES) + " bytes; not stored");
  return false;
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  // The conversion and the size check run before the lock, so other threads are not held up by a
  // long text.
  std::string stored = AsStored(value);
  std::string storedKey = AsStored(key);
  if (!Accepts(storedKey, stored.size())) return;
  std::lock_guard lock(mutex_);
  values_[storedKey] = std::move(stored);
  dirty_ = true;
}

void PrefsStore::SetInt(std::string_view key, int value) {
  std::string storedKey = AsStored(key);
  if (!Accepts(storedKey, 0)) return;
  std::lock_guard lock(mutex_);
  values_[storedKey] = value;
  dirty_ = true;
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  std::string storedKey = AsStored(key);
  if (!Accepts(storedKey, 0)) return;
  // JSON has no infinity or NaN; the dump would write null and the value would be lost on reload.
  if (!std::isfinite(value)) {
    Log::Error("Prefs: '" + storedKey + "' cannot store a non-finite number; not stored");
    return;
  }
  std::lock_guard lock(mutex_);
  values_[storedKey] = ShortestDouble(value);
  dirty_ = true;
}

bool PrefsStore::HoldsString(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  return found != values_.end() && found->is_string();
}

bool PrefsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.contains(key);
}

void PrefsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  // Deleting a missing key leaves dirty_ as it was, so it does not cause a write at the next
  // Flush.
  if (found == values_.end()) return;
  values_.erase(found);
  dirty_ = true;
}

void PrefsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (values_.empty()) return;
  values_ = Json::object();
  dirty_ = true;
}

std::string PrefsStore::Serialize() const {
  std::lock_guard lock(mutex_);
  return StoredText(values_);
}

// The mutex is held through the disk write. Otherwise another thread's change could fall between
// building the text and clearing dirty_, and Flush would then skip it. Each failure returns with
// dirty_ untouched, so a later Flush tries again.
bool PrefsStore::Save() {
  std::lock_guard lock(mutex_);
  std::string text = StoredText(values_);
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  if (saveRefused_) {
    Log::Error("Prefs: not saving " + Quoted(file_) + ": it would replace a file that could not be read");
    return false;
  }
  // A larger file would be rejected by the next load, so the smaller one already on disk is left
  // in place.
  if (text.size() > MAX_FILE_BYTES) {
    Log::Error("Prefs: not saving " + Quoted(file_) + ": " + std::to_string(text.size()) +
               " bytes would exceed the " + std::to_string(MAX_FILE_BYTES) + "-byte limit");
    return false;
  }
  std::error_code code;
  std::filesystem::create_directories(file_.parent_path(), code);
  if (code) {
    Log::Error("Prefs: cannot save " + Quoted(file_) + ": cannot create its folder: " + code.message());
    return false;
  }
  std::string error;
  if (!DurableFile::Replace(file_, text, fileIsGood_ ? &backup_ : nullptr, error)) {
    Log::Error("Prefs: cannot save " + Quoted(file_) + ": " + error);
    return false;
  }
  // The file now holds this store's own text, so the next save may turn it into the backup.
  fileIsGood_ = true;
  dirty_ = false;
  return true;
}

bool PrefsStore::Flush() {
  {
    // The inner scope releases the mutex before Save takes it again; std::mutex is not recursive,
    // so keeping it would deadlock.
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
  }
  return Save();
}

}  // namespace engine

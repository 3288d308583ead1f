#include "engine/platform/PrefsStore.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/platform/BoundedJson.hpp"
#include "engine/platform/DurableFile.hpp"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = path.string();
  quoted.insert(quoted.begin(), '\'');
  quoted += '\'';
  return quoted;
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

// One line, members in the order they were first set: compact, so that a file the store reads
// within its limit is also one it can write again.
std::string StoredText(const Json& values) {
  return values.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(std::filesystem::path dataDir)
    : file_(dataDir / FILE_NAME), backup_(file_.string() + BACKUP_SUFFIX) {
  Lock(dataDir);
  Load();
}

PrefsStore::~PrefsStore() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

void PrefsStore::Lock(const std::filesystem::path& dataDir) {
  std::error_code ignored;  // a folder that cannot be made fails the open below
  std::filesystem::create_directories(dataDir, ignored);
  const std::filesystem::path path = dataDir / LOCK_NAME;
  auto open = [&path] {
    return ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  };
  int fd = open();
  int openError = errno;
  if (fd < 0 && (openError == EISDIR || openError == ELOOP)) {
    // A folder or a link where the lock file goes (which no copy can hold) would leave the folder
    // unguarded in every run: it is set aside like a bad file and a lock file made in its place.
    // Should another copy set aside a lock file just made, the next save sees it (KeepLock).
    Log::Error("Prefs: " + Quoted(path) + " is not a regular file");
    std::string error;
    if (auto aside = DurableFile::KeepAside(path, error)) {
      Log::Warning("Prefs: kept it as " + Quoted(*aside));
      fd = open();
      openError = errno;
    } else {
      Log::Error("Prefs: " + error);
    }
  }
  if (fd < 0) {
    Log::Warning("Prefs: cannot open the lock file " + Quoted(path) + ": " + std::strerror(openError) +
                 "; another copy of the game could write the same files");
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    return;
  }
  const bool held = errno == EWOULDBLOCK;
  const std::string why = std::strerror(errno);
  ::close(fd);
  heldElsewhere_ = held;
  if (held) {
    refusal_ = "another copy of the game is using the data folder " + Quoted(dataDir);
    Log::Error("Prefs: " + refusal_ + "; saving is off for this run");
  } else {
    Log::Warning("Prefs: cannot lock " + Quoted(path) + ": " + why +
                 "; another copy of the game could write the same files");
  }
}

bool PrefsStore::KeepLock() {
  if (lockFd_ < 0) return true;  // a lock file that could not be opened at the start: saving goes on
  // A folder removed (and made again) since the lock was taken leaves the lock on a file no other
  // copy sees: it is taken again on the folder's own lock file, or saving stops if another has it.
  const std::filesystem::path path = file_.parent_path() / LOCK_NAME;
  struct stat held {
  }, named{};
  if (::fstat(lockFd_, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
      held.st_ino == named.st_ino)
    return true;
  ::close(lockFd_);
  lockFd_ = -1;
  Lock(file_.parent_path());
  return refusal_.empty();
}

void PrefsStore::Load() {
  // A save in flight belongs to whoever holds the folder: only the holder clears what a killed
  // save left behind.
  if (lockFd_ >= 0) {
    DurableFile::RemoveTemporaries(file_);
    DurableFile::RemoveTemporaries(backup_);
  }
  Source main = ReadFile(file_);
  if (main == Source::GOOD) {
    fileIsGood_ = true;
    return;
  }
  Source backup = ReadFile(backup_);
  if ((main == Source::KEPT || backup == Source::KEPT) && refusal_.empty()) {
    refusal_ = "it would replace a file that could not be read";
    Log::Error(
        "Prefs: saving is off for this run: an unreadable file could not be set aside and a save "
        "would destroy it");
  }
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

PrefsStore::Source PrefsStore::ReadFile(const std::filesystem::path& path) {
  std::string text;
  std::string error;
  DurableFile::ReadStatus status = DurableFile::Read(path, MAX_FILE_BYTES, text, error);
  if (status == DurableFile::ReadStatus::MISSING) return Source::MISSING;
  if (status == DurableFile::ReadStatus::OK) {
    std::optional<Json> parsed =
        BoundedJson::Parse(text, {MAX_FILE_BYTES, MAX_DEPTH, MAX_STRING_BYTES}, error);
    if (parsed && parsed->is_object() && StoredText(*parsed).size() <= MAX_FILE_BYTES) {
      values_ = std::move(*parsed);
      return Source::GOOD;
    }
    if (parsed && !parsed->is_object())
      error = "the top level is not a JSON object";
    else if (parsed)
      error = "written back it would be " + std::to_string(StoredText(*parsed).size()) + " bytes, over the " +
              std::to_string(MAX_FILE_BYTES) + "-byte limit";
  }
  // Whatever exists and was not read (damaged, unreadable, a link, a pipe) is moved out of the way
  // so that no save replaces it.
  Log::Error("Prefs: " + Quoted(path) +
             (status == DurableFile::ReadStatus::FAILED ? " cannot be read: " : " is corrupt: ") + error);
  std::string moveError;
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
  if (found == values_.end() || !found->is_number_integer()) return fallback;
  bool fits = found->is_number_unsigned()
                  ? found->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                  : found->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                        found->get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (fits) return static_cast<int>(found->get<std::int64_t>());
  Log::Error("Prefs: '" + std::string(key) + "' holds " + found->dump() + ", beyond an int; using " +
             std::to_string(fallback));
  return fallback;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (found == values_.end() || !found->is_number_float()) return fallback;
  double value = found->get<double>();
  if (std::fabs(value) <= std::numeric_limits<float>::max()) return static_cast<float>(value);
  Log::Error("Prefs: '" + std::string(key) + "' holds " + found->dump() + ", beyond a float; using " +
             std::to_string(fallback));
  return fallback;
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
  std::string stored = AsStored(value);
  std::string storedKey = AsStored(key);
  if (!Accepts(storedKey, stored.size())) return;
  Put(storedKey, std::move(stored));
}

void PrefsStore::SetInt(std::string_view key, int value) {
  std::string storedKey = AsStored(key);
  if (!Accepts(storedKey, 0)) return;
  Put(storedKey, value);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  std::string storedKey = AsStored(key);
  if (!Accepts(storedKey, 0)) return;
  if (!std::isfinite(value)) {
    Log::Error("Prefs: '" + storedKey + "' cannot store a non-finite number; not stored");
    return;
  }
  Put(storedKey, ShortestDouble(value));
}

void PrefsStore::Put(const std::string& key, Json value) {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (found != values_.end() && *found == value && found->type() == value.type()) return;
  values_[key] = std::move(value);
  dirty_ = true;
}

void PrefsStore::MergeOnSave(std::string key, Merge merge) {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  merges_[std::move(key)] = {std::move(merge), found == values_.end() ? Json() : *found};
}

bool PrefsStore::SavesRefused() const {
  std::lock_guard lock(mutex_);
  return !refusal_.empty();
}

bool PrefsStore::HeldElsewhere() const {
  std::lock_guard lock(mutex_);
  return heldElsewhere_;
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

bool PrefsStore::Save() {
  std::lock_guard lock(mutex_);
  const bool saved = SaveLocked();
  failedSaves_ = saved ? 0 : failedSaves_ + 1;
  return saved;
}

int PrefsStore::FailedSaves() const {
  std::lock_guard lock(mutex_);
  return failedSaves_;
}

bool PrefsStore::SaveLocked() {
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  if (!refusal_.empty()) {
    Log::Error("Prefs: not saving " + Quoted(file_) + ": " + refusal_);
    return false;
  }
  MergeStored();
  std::string text = StoredText(values_);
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
  if (!KeepLock()) {
    Log::Error("Prefs: not saving " + Quoted(file_) + ": " + refusal_);
    return false;
  }
  if (fileIsGood_) SetAsideOddBackup();
  std::string error;
  if (!DurableFile::Replace(file_, text, fileIsGood_ ? &backup_ : nullptr, error)) {
    Log::Error("Prefs: cannot save " + Quoted(file_) + ": " + error);
    return false;
  }
  fileIsGood_ = true;
  dirty_ = false;
  for (auto& [key, merged] : merges_) {
    auto found = values_.find(key);
    merged.base = found == values_.end() ? Json() : *found;
  }
  return true;
}

void PrefsStore::SetAsideOddBackup() {
  struct stat info {};
  if (::lstat(backup_.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return;
  // A folder, link or pipe where the backup goes would stop every save: kept aside like a bad file.
  Log::Error("Prefs: " + Quoted(backup_) + " is not a regular file");
  std::string error;
  if (auto aside = DurableFile::KeepAside(backup_, error))
    Log::Warning("Prefs: kept it as " + Quoted(*aside));
  else
    Log::Error("Prefs: " + error);
}

void PrefsStore::MergeStored() {
  if (merges_.empty()) return;
  std::string text;
  std::string error;
  if (DurableFile::Read(file_, MAX_FILE_BYTES, text, error) != DurableFile::ReadStatus::OK) return;
  std::optional<Json> stored = BoundedJson::Parse(text, {MAX_FILE_BYTES, MAX_DEPTH, MAX_STRING_BYTES}, error);
  if (!stored || !stored->is_object()) return;
  for (const auto& [key, merged] : merges_) {
    auto theirs = stored->find(key);
    if (theirs == stored->end() || *theirs == merged.base) continue;  // nobody else wrote it
    auto found = values_.find(key);
    Json value = merged.merge(found == values_.end() ? Json() : *found, *theirs);
    if (found == values_.end() || value != *found) values_[key] = std::move(value);
  }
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

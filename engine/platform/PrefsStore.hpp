#pragma once
// The durable preferences store: string, int and float values by key, kept as one JSON object in
// `prefs.json` of the data folder, with the previous good file kept as `prefs.json.bak`.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class PrefsStore {
 public:
  static constexpr const char* FILE_NAME = "prefs.json";
  static constexpr const char* BACKUP_SUFFIX = ".bak";
  // Held (an advisory lock) by the one store that may write the folder; a kill releases it.
  static constexpr const char* LOCK_NAME = "prefs.lock";
  // Limits on the stored text; a file beyond them is treated as corrupt, so values are kept within.
  // The store writes compactly and never more than MAX_FILE_BYTES, so what it writes it reads.
  static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;
  static constexpr int MAX_DEPTH = 64;
  static constexpr std::size_t MAX_STRING_BYTES = 64 * 1024;

  // A store kept in memory only (saving writes nothing).
  PrefsStore();
  // Opens `dataDir/prefs.json`: a missing or unreadable file is read from the backup, else the
  // store starts empty. A file that exists and was not read (corrupt, unreadable, a link, a pipe,
  // bytes after the JSON value) is renamed aside (`prefs.json.corrupt-<time>`); when even that fails,
  // saves are refused (logged). The store locks the folder: while another store (another copy of
  // the game) holds it, this one reads but refuses to save (logged), and leaves its files alone.
  explicit PrefsStore(std::filesystem::path dataDir);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // How the value of `key` is combined, at each save, with the value the file holds then, so that a
  // save does not undo what another writer stored: when the file holds a value other than the one
  // this store last read or wrote there, `merge(ours, stored)` is written and kept.
  using Merge = std::function<nlohmann::ordered_json(const nlohmann::ordered_json& ours,
                                                     const nlohmann::ordered_json& stored)>;
  void MergeOnSave(std::string key, Merge merge);

  // Getters return `fallback` when the key is missing or holds another type.
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  // Setters refuse (and log) values the file could not hold: strings or keys over
  // MAX_STRING_BYTES, non-finite floats. Invalid UTF-8 is replaced by U+FFFD.
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  bool HasKey(std::string_view key) const;
  // Whether `key` holds text (and not a number or anything else).
  bool HoldsString(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the store durably; false (logged) when it could not, leaving the files as they were
  // and the store still to be saved (a later Flush tries again).
  bool Save();
  // Saves when something changed since the last successful save. Setting a value a key already
  // holds changes nothing.
  bool Flush();
  // How many saves in a row have failed since the last one that succeeded.
  int FailedSaves() const;
  // Whether saves of this run are refused from the start (another copy holds the folder, or a file
  // that could not be read is in the way).
  bool SavesRefused() const;
  // Whether another copy of the game holds the data folder, so that nothing else of this one may
  // write there either.
  bool HeldElsewhere() const;

  // The stored text that Save writes.
  std::string Serialize() const;

 private:
  // CORRUPT: not read and set aside; KEPT: not read and still in place.
  enum class Source { GOOD, MISSING, CORRUPT, KEPT };
  bool SaveLocked();
  void Lock(const std::filesystem::path& dataDir);
  // Whether this store still holds the folder it writes (taking the lock again when the folder
  // was made again); false with `refusal_` set when another copy holds it now.
  bool KeepLock();
  void Load();
  Source ReadFile(const std::filesystem::path& path);
  void SetAsideOddBackup();
  void MergeStored();
  bool Accepts(std::string_view key, std::size_t valueBytes) const;
  void Put(const std::string& key, nlohmann::ordered_json value);

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  std::filesystem::path backup_;
  nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
  bool dirty_ = false;
  // Whether `prefs.json` on disk is a good file that a save moves to the backup.
  bool fileIsGood_ = false;
  // Why saves of this run are refused (another copy holds the folder, or a file that could not be
  // read nor set aside is in the way); empty while saving is on.
  std::string refusal_;
  // The lock file's descriptor while this store holds the folder, else -1.
  int lockFd_ = -1;
  bool heldElsewhere_ = false;
  int failedSaves_ = 0;
  struct Merged {
    Merge merge;
    nlohmann::ordered_json base;  // the value this store last read or wrote for the key
  };
  std::map<std::string, Merged, std::less<>> merges_;
};

}  // namespace engine

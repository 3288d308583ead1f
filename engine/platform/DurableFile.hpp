#pragma once
// File operations for stored data that must survive a crash or power loss at any moment, and that
// must not be turned against the player by files planted next to it (links, pipes, devices).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DurableFile {
 public:
  enum class ReadStatus { OK, MISSING, TOO_LARGE, FAILED };
  // Temporary files of a save are `<path>.tmp-` followed by six random characters.
  static constexpr const char* TEMPORARY_INFIX = ".tmp-";

  // Replaces `path` with `contents` so that readers see either the old or the new file and the
  // file never goes missing: writes a new temporary file (created exclusively under a name nobody
  // can predict) in the same folder and flushes it, keeps the current file as `backup` (when given)
  // by linking it there (copying where the file system has no links), renames the new file over
  // `path` and flushes the folder. On failure `error` says what failed and `path` is as before.
  static bool Replace(const std::filesystem::path& path, std::string_view contents,
                      const std::filesystem::path* backup, std::string& error);

  // Reads the whole file when it is a regular file (not a link, pipe or device: those are FAILED
  // without blocking) holding at most `maxBytes`.
  static ReadStatus Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& contents,
                         std::string& error);

  // Renames a damaged or unreadable file (or link, or pipe) to `<path>.corrupt-<UTC time>` (with a
  // counter when taken), so it is kept for inspection and never overwritten. The new path, or
  // nullopt with `error`.
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                                        std::string& error);

  // Removes temporary files of `path` that a save killed half-way left behind.
  static void RemoveTemporaries(const std::filesystem::path& path);
};

}  // namespace engine

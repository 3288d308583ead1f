#pragma once
// File operations for stored data that must survive a crash or power loss at any moment.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DurableFile {
 public:
  enum class ReadStatus { OK, MISSING, TOO_LARGE, FAILED };

  // Replaces `path` with `contents` so that readers see either the old or the new file: writes
  // `<path>.tmp` in the same folder, flushes it to disk, moves the current file to `backup` (when
  // given), renames the new file in place and flushes the folder. On failure `error` says what
  // failed and the existing files are as before.
  static bool Replace(const std::filesystem::path& path, std::string_view contents,
                      const std::filesystem::path* backup, std::string& error);

  // Reads the whole file when it holds at most `maxBytes`.
  static ReadStatus Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& contents,
                         std::string& error);

  // Renames a damaged file to `<path>.corrupt-<UTC time>` (with a counter when taken), so it is kept
  // for inspection and never overwritten. The new path, or nullopt with `error`.
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                                        std::string& error);
};

}  // namespace engine

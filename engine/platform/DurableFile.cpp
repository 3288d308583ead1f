#include "engine/platform/DurableFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

namespace engine {
namespace {

std::string SystemError(const char* what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now, reporting the result (a delayed write error can surface here).
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view contents) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) {
    error = SystemError("cannot flush folder", folder);
    return false;
  }
  return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// Writes `contents` to a new file `<path>.tmp-XXXXXX` (exclusive creation: an existing name, a
// planted link among them, is never opened) and flushes it; its name, or nullopt with `error`.
std::optional<std::string> WriteTemporary(const std::filesystem::path& path, std::string_view contents,
                                          std::string& error) {
  std::string name = path.string() + DurableFile::TEMPORARY_INFIX + "XXXXXX";
  Descriptor file(::mkostemp(name.data(), O_CLOEXEC));
  if (file.Get() < 0) {
    error = SystemError("cannot create a temporary file for", path);
    return std::nullopt;
  }
  if (!WriteAll(file.Get(), contents) || ::fsync(file.Get()) != 0 || !file.Close()) {
    error = SystemError("cannot write", name);
    ::unlink(name.c_str());
    return std::nullopt;
  }
  return name;
}

// A fresh name `<path>.tmp-XXXXXX` that nothing holds yet (the link below creates it exclusively).
std::string UnpredictableName(const std::filesystem::path& path) {
  static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string name = path.string() + DurableFile::TEMPORARY_INFIX;
  for (int i = 0; i < 6; ++i) name += LETTERS[random() % (sizeof LETTERS - 1)];
  return name;
}

// Makes `backup` hold what `path` holds now, atomically, without moving `path`: a hard link (or,
// where links are not supported, a flushed copy) under a temporary name renamed over `backup`.
bool KeepBackup(const std::filesystem::path& path, const std::filesystem::path& backup, std::string& error) {
  std::optional<std::string> staged;
  for (int attempt = 0; attempt < 100 && !staged; ++attempt) {
    std::string name = UnpredictableName(backup);
    if (::link(path.c_str(), name.c_str()) == 0) {
      staged = name;
    } else if (errno == ENOENT) {
      return true;  // no current file: nothing to keep
    } else if (errno == EPERM || errno == EXDEV || errno == EOPNOTSUPP || errno == EMLINK ||
               errno == ENOSYS) {
      std::string contents;
      DurableFile::ReadStatus read = DurableFile::Read(path, SIZE_MAX / 2, contents, error);
      if (read == DurableFile::ReadStatus::MISSING) return true;
      if (read != DurableFile::ReadStatus::OK) return false;
      staged = WriteTemporary(backup, contents, error);
      if (!staged) return false;
    } else if (errno != EEXIST) {
      error = SystemError("cannot keep a backup of", path);
      return false;
    }
  }
  if (!staged) {
    error = "no free temporary name next to " + backup.string();
    return false;
  }
  if (::rename(staged->c_str(), backup.c_str()) != 0) {
    error = SystemError("cannot keep a backup of", path);
    ::unlink(staged->c_str());
    return false;
  }
  // When `backup` already was the current file (a kill came between the two renames of a save), the
  // rename did nothing and the staged name is still there.
  ::unlink(staged->c_str());
  return true;
}

}  // namespace

bool DurableFile::Replace(const std::filesystem::path& path, std::string_view contents,
                          const std::filesystem::path* backup, std::string& error) {
  std::optional<std::string> temporary = WriteTemporary(path, contents, error);
  if (!temporary) return false;
  if (backup != nullptr && !KeepBackup(path, *backup, error)) {
    ::unlink(temporary->c_str());
    return false;
  }
  if (::rename(temporary->c_str(), path.c_str()) != 0) {
    error = SystemError("cannot rename new file to", path);
    ::unlink(temporary->c_str());
    return false;
  }
  return SyncFolder(FolderOf(path), error);
}

DurableFile::ReadStatus DurableFile::Read(const std::filesystem::path& path, std::size_t maxBytes,
                                          std::string& contents, std::string& error) {
  // No links followed, and no waiting for a writer when the name is a pipe.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (file.Get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::MISSING;  // nothing there to keep
    error = errno == ELOOP ? "is a symbolic link" : SystemError("cannot open", path);
    return ReadStatus::FAILED;
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return ReadStatus::FAILED;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    error = "larger than " + std::to_string(maxBytes) + " bytes";
    return ReadStatus::TOO_LARGE;
  }
  // Read one byte past the limit so a file that grew after fstat is still caught.
  contents.assign(std::min<std::size_t>(maxBytes, static_cast<std::size_t>(info.st_size)) + 1, '\0');
  std::size_t total = 0;
  for (;;) {
    if (total == contents.size()) {
      if (total > maxBytes) break;
      contents.resize(std::min(maxBytes + 1, total * 2));
    }
    ssize_t got = ::read(file.Get(), contents.data() + total, contents.size() - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = SystemError("cannot read", path);
      return ReadStatus::FAILED;
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  if (total > maxBytes) {
    error = "larger than " + std::to_string(maxBytes) + " bytes";
    contents.clear();
    return ReadStatus::TOO_LARGE;
  }
  contents.resize(total);
  return ReadStatus::OK;
}

std::optional<std::filesystem::path> DurableFile::KeepAside(const std::filesystem::path& path,
                                                            std::string& error) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::filesystem::path base = path;
  base += std::string(".corrupt-") + stamp;
  for (int attempt = 1; attempt < 1000; ++attempt) {
    std::filesystem::path aside = base;
    if (attempt > 1) aside += "-" + std::to_string(attempt);
    std::error_code code;
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, code))) continue;
    if (::rename(path.c_str(), aside.c_str()) != 0) {
      error = SystemError("cannot move aside", path);
      return std::nullopt;
    }
    std::string ignored;  // the move is done; flushing it is best effort
    SyncFolder(FolderOf(path), ignored);
    return aside;
  }
  error = "no free name to move aside " + path.string();
  return std::nullopt;
}

void DurableFile::RemoveTemporaries(const std::filesystem::path& path) {
  const std::string prefix = path.filename().string() + TEMPORARY_INFIX;
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), code)) {
    std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
      ::unlink(entry.path().c_str());  // removes a link itself, never what it points to
  }
}

}  // namespace engine

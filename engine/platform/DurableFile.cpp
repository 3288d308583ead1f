#include "engine/platform/DurableFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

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

}  // namespace

bool DurableFile::Replace(const std::filesystem::path& path, std::string_view contents,
                          const std::filesystem::path* backup, std::string& error) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (file.Get() < 0) {
      error = SystemError("cannot create", temporary);
      return false;
    }
    if (!WriteAll(file.Get(), contents) || ::fsync(file.Get()) != 0 || !file.Close()) {
      error = SystemError("cannot write", temporary);
      ::unlink(temporary.c_str());
      return false;
    }
  }
  bool movedToBackup = false;
  if (backup != nullptr) {
    if (::rename(path.c_str(), backup->c_str()) == 0) {
      movedToBackup = true;
    } else if (errno != ENOENT) {
      error = SystemError("cannot keep backup of", path);
      ::unlink(temporary.c_str());
      return false;
    }
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    error = SystemError("cannot rename new file to", path);
    if (movedToBackup) ::rename(backup->c_str(), path.c_str());
    ::unlink(temporary.c_str());
    return false;
  }
  return SyncFolder(FolderOf(path), error);
}

DurableFile::ReadStatus DurableFile::Read(const std::filesystem::path& path, std::size_t maxBytes,
                                          std::string& contents, std::string& error) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    if (errno == ENOENT) return ReadStatus::MISSING;
    error = SystemError("cannot open", path);
    return ReadStatus::FAILED;
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return ReadStatus::FAILED;
  }
  // Read one byte past the limit so a file that grew after fstat is still caught.
  contents.assign(maxBytes + 1, '\0');
  std::size_t total = 0;
  while (total < contents.size()) {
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
    if (std::filesystem::exists(aside, code)) continue;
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

}  // namespace engine

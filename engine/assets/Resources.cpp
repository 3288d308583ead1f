/*
 * Finds, reads, decodes and caches asset files, with one process-wide store holding the root
 * folder, the loaders and the cache. A synchronous load goes from the cache to the file search to
 * the decoder and back into the cache. An asynchronous one searches on the calling thread, decodes
 * through std::async, and enters the cache only when the request is polled. The store has no lock,
 * and decoding reads the loader table, so loaders must be registered before asynchronous loads
 * start.
 */
#include "engine/assets/Resources.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/core/Threads.hpp"

namespace engine {

namespace {

struct Loader {
  std::type_index type;
  std::vector<std::string> extensions;
  AssetDecoder decoder;
  std::size_t maxBytes;
};

struct Store {
  std::string root = "assets";
  bool waitOnPoll = false;
  bool arriving = false;
  int arrivingPercent = -1;
  bool arrivingOffline = false;
  std::vector<Loader> loaders;
  // The type is part of the key, so one .json path can be held both as a TextAsset and as an asset
  // of another type.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};

// Built at the first call, with the text loader already in place, so TextAsset loads need no
// registration.
Store& S() {
  static Store store = [] {
    Store s;
    s.loaders.push_back({std::type_index(typeid(TextAsset)),
                         {".json", ".txt"},
                         [](const std::string& bytes, const std::string&, std::string&) {
                           auto asset = std::make_shared<TextAsset>();
                           asset->text = bytes;
                           return asset;
                         },
                         Resources::MAX_TEXT_BYTES});
    return s;
  }();
  return store;
}

// Store paths are relative and stay inside the assets folder.
bool SafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::stringstream stream(path);
  std::string part;
  // Whole parts are compared: "a/../b" is refused for its middle part, while "a..b" passes.
  while (std::getline(stream, part, '/'))
    if (part == ".." || part == ".") return false;
  return true;
}

const Loader* FindLoader(std::type_index type) {
  for (const auto& l : S().loaders)
    if (l.type == type) return &l;
  return nullptr;
}

// Reads a regular file of at most `maxBytes`: its size is checked before anything is read, and it
// is read in pieces, so a huge (or growing) file costs no more than the limit.
bool ReadFile(const std::string& file, std::size_t maxBytes, std::string& out, std::string& error) {
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer. The type and size are
  // then checked on the descriptor, so they belong to the very file that is read.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::string("cannot open it: ") + std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!ok) error = "not a regular file";
  if (ok && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    error = std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
            " bytes this kind of asset may have";
    ok = false;
  }
  constexpr std::size_t PIECE = 64 * 1024;
  out.clear();
  while (ok) {
    const std::size_t at = out.size();
    // Before each read the buffer holds at most `maxBytes`, so its size peaks at `maxBytes` plus
    // one piece of 64 KiB.
    out.resize(at + PIECE);
    const ssize_t got = ::read(fd, out.data() + at, PIECE);
    // Saved before the resize and the string building below, which may change errno.
    const int readError = errno;
    // Cuts the buffer back to what was really read. After a failed read it is back at `at`, so a
    // retry after EINTR loses and repeats nothing.
    out.resize(at + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0 && readError == EINTR) continue;
    if (got < 0) {
      error = std::string("cannot read it: ") + std::strerror(readError);
      ok = false;
    } else if (got == 0) {
      break;
    } else if (out.size() > maxBytes) {
      error = "it grew past the " + std::to_string(maxBytes) + " bytes this kind of asset may have";
      ok = false;
    }
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

}  // namespace

// The cache is keyed by store path without the root, so entries from the old folder would
// otherwise answer for the new one.
void Resources::SetRoot(std::string folder) {
  S().root = std::move(folder);
  S().cache.clear();
}
const std::string& Resources::Root() {
  return S().root;
}

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions,
                               AssetDecoder decoder, std::size_t maxBytes) {
  // Registering a type again replaces its whole entry; assets already cached stay as they were
  // decoded.
  for (auto& l : S().loaders)
    if (l.type == type) {
      l.extensions = std::move(extensions);
      l.decoder = std::move(decoder);
      l.maxBytes = maxBytes;
      return;
    }
  S().loaders.push_back({type, std::move(extensions), std::move(decoder), maxBytes});
}

void Resources::ClearCache() {
  S().cache.clear();
}
std::size_t Resources::UnloadUnusedAssets() {
  std::size_t dropped = 0;
  // Erasing an asset can release the last outside hold on one the pass has already gone by, so
  // passes repeat until one drops nothing. A use count of 1 is the cache's own reference.
  for (bool again = true; again;) {
    again = false;
    for (auto it = S().cache.begin(); it != S().cache.end();)
      if (it->second.use_count() == 1) {
        it = S().cache.erase(it);
        ++dropped;
        again = true;
      } else {
        ++it;
      }
  }
#ifdef __GLIBC__
  // The allocator keeps freed pictures and sounds for reuse; hand their pages back to the system,
  // so that a level's footprint is what it holds, not the largest one before it.
  if (dropped > 0) malloc_trim(0);
#endif
  return dropped;
}

void Resources::WaitOnPoll(bool wait) {
  S().waitOnPoll = wait;
}
bool Resources::WaitOnPoll() {
  return S().waitOnPoll;
}

void Resources::Arriving(bool arriving) {
  S().arriving = arriving;
}
bool Resources::Arriving() {
  return S().arriving;
}
void Resources::ArrivingProgress(int percent, bool offline) {
  // -1 stands for unknown, so -5 becomes -1 and 130 becomes 100.
  S().arrivingPercent = std::clamp(percent, -1, 100);
  S().arrivingOffline = offline;
}
int Resources::ArrivingPercent() {
  return S().arrivingPercent;
}
bool Resources::ArrivingOffline() {
  return S().arrivingOffline;
}

// Tries the extensions in their registered order, so for text "a.json" wins over "a.txt". The
// result is empty when the type has no loader, the path is refused or no file matches.
std::string Resources::FindFile(std::type_index type, const std::string& path) {
  const Loader* loader = FindLoader(type);
  if (!loader || !SafePath(path)) return {};
  for (const auto& ext : loader->extensions) {
    std::string file = S().root + "/" + path + ext;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return {};
}

// Leaves the cache alone, because it may run on a worker thread; the callers do the caching. An
// empty `file` means nothing was found and returns null without a log entry, while a file that
// fails to read or decode is logged.
std::shared_ptr<Asset> Resources::Decode(std::type_index type, const std::string& file,
                                         const std::string& path) {
  const Loader* loader = FindLoader(type);
  if (!loader || file.empty()) return nullptr;
  std::string bytes;
  std::string error;
  std::shared_ptr<Asset> asset;
  if (ReadFile(file, loader->maxBytes, bytes, error)) {
    // A decoder may throw instead of filling `error`; a standard exception becomes the logged
    // reason.
    try {
      asset = loader->decoder(bytes, path, error);
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  if (!asset) {
    Log::Error("Asset '" + file + "' could not be read: " + (error.empty() ? "unknown reason" : error));
    return nullptr;
  }
  asset->path = path;
  return asset;
}

std::shared_ptr<Asset> Resources::LoadAs(std::type_index type, const std::string& path) {
  auto key = std::make_pair(type, path);
  if (auto it = S().cache.find(key); it != S().cache.end()) return it->second;
  auto asset = Decode(type, FindFile(type, path), path);
  // Failures are not cached, so a later load of the same path searches the disk again and can find
  // a file that has arrived since.
  if (asset) S().cache[key] = asset;
  return asset;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsyncAs(std::type_index type, const std::string& path) {
  auto request = std::make_shared<ResourceRequest>();
  request->type = type;
  request->path = path;
  auto key = std::make_pair(type, path);
  if (auto it = S().cache.find(key); it != S().cache.end()) {
    // A cached asset goes through an already fulfilled future, so the request still turns done
    // only when polled, like any other.
    std::promise<std::shared_ptr<Asset>> ready;
    ready.set_value(it->second);
    request->pending = ready.get_future();
    return request;
  }
  // The lambda captures the type, file and path by value, so the worker does not depend on the
  // request. With a started thread, though, destroying the request waits for the decode, as a
  // future from std::async does.
  std::string file = FindFile(type, path);
  // Without threads the decode runs at the first poll.
  request->pending = std::async(CAN_START_THREADS ? std::launch::async : std::launch::deferred,
                                [type, file, path] { return Decode(type, file, path); });
  return request;
}

// Must be polled for the asset to reach the request and the cache. A future gives its value only
// once, so `done` answers every later call.
bool ResourceRequest::IsDone() {
  if (done) return true;
  if (!pending.valid()) return false;
  // A deferred task never reports ready from wait_for; wait() is what runs it, here on the polling
  // thread.
  if (S().waitOnPoll || !CAN_START_THREADS) pending.wait();
  if (pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  asset = pending.get();
  done = true;
  if (asset) {
    auto key = std::make_pair(type, path);
    // Creates a null entry if there is none, which is filled just below. If two requests for one
    // path both decoded it, the second to be polled drops its own copy.
    auto& cached = S().cache[key];
    if (cached)
      asset = cached;  // another load got there first; hand out one shared asset
    else
      cached = asset;
  }
  return true;
}

}  // namespace engine

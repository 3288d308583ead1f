#pragma once
// The resources store: assets addressed by a path without extension ("Prefabs/UI/Menu"), found
// under the assets folder with the extensions their kind's loader knows. Loads are cached.
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string path;  // the store path it was loaded from
};

class TextAsset : public Asset {
 public:
  std::string text;
};

// Turns the bytes of a file into an asset; runs on a worker thread for asynchronous loads, so it
// must not touch the scene. Returns null with a reason in `error` when the bytes are unusable.
using AssetDecoder = std::function<std::shared_ptr<Asset>(const std::string& bytes, const std::string& path,
                                                          std::string& error)>;

class ResourceRequest {
 public:
  // True once the asset (or its absence) is known; only ever turns true when polled.
  bool IsDone();
  std::shared_ptr<Asset> asset;
  template <class T>
  std::shared_ptr<T> Get() const {
    return std::dynamic_pointer_cast<T>(asset);
  }

 private:
  friend class Resources;
  std::type_index type{typeid(void)};
  std::string path;
  bool done = false;
  std::future<std::shared_ptr<Asset>> pending;
};

class Resources {
 public:
  // The largest file a kind of asset may have, checked before the file is read: text assets
  // (templates, scenes, settings) and assets of other kinds unless their loader says otherwise.
  static constexpr std::size_t MAX_TEXT_BYTES = 4 * 1024 * 1024;
  static constexpr std::size_t MAX_ASSET_BYTES = 16 * 1024 * 1024;

  static void SetRoot(std::string folder);
  static const std::string& Root();

  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(LoadAs(std::type_index(typeid(T)), path));
  }
  // Starts an asynchronous load; the request is never done inside this call.
  template <class T>
  static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path) {
    return LoadAsyncAs(std::type_index(typeid(T)), path);
  }
  template <class T>
  static void RegisterLoader(std::vector<std::string> extensions, AssetDecoder decoder,
                             std::size_t maxBytes = MAX_ASSET_BYTES) {
    RegisterLoader(std::type_index(typeid(T)), std::move(extensions), std::move(decoder), maxBytes);
  }
  static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, AssetDecoder decoder,
                             std::size_t maxBytes = MAX_ASSET_BYTES);
  // Whether some file exists for the path with one of the type's extensions.
  template <class T>
  static bool Exists(const std::string& path) {
    return !FindFile(std::type_index(typeid(T)), path).empty();
  }
  static void ClearCache();
  // Drops the cached assets that nothing outside the store holds any more (also those held only by
  // other dropped assets) and returns how many went; a later load reads them again.
  static std::size_t UnloadUnusedAssets();
  // Headless runs on simulated time: a poll then waits for the worker, so that a load always takes
  // the same number of frames whatever the machine's speed. Off by default (the window never waits).
  static void WaitOnPoll(bool wait);
  static bool WaitOnPoll();
  // Whether more files are still on their way into the assets folder (the web page downloads the
  // later stages while the first is played), so that a load finding nothing can wait for them.
  static void Arriving(bool arriving);
  static bool Arriving();
  // How far the files on their way have come, in percent (-1 while unknown), and whether their
  // download waits for the network to come back.
  static void ArrivingProgress(int percent, bool offline);
  static int ArrivingPercent();
  static bool ArrivingOffline();

  static std::shared_ptr<Asset> LoadAs(std::type_index type, const std::string& path);
  static std::shared_ptr<ResourceRequest> LoadAsyncAs(std::type_index type, const std::string& path);

 private:
  friend class ResourceRequest;
  static std::string FindFile(std::type_index type, const std::string& path);
  static std::shared_ptr<Asset> Decode(std::type_index type, const std::string& file,
                                       const std::string& path);
};

}  // namespace engine

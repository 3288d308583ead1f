#pragma once
#include <functional>
// Starts the social SDK and the mobile analytics SDK, offers the game a one-parameter analytics
// event, and runs the cross-promotion videos: it fetches the list of the studio's other apps from
// the promotion server (cached under the preferences key "cpvideo"), picks one that is not this
// game and plays its video in a CPVideo panel.
//
// The server's base address is the setting CrossPromotionSettings (asset "CrossPromotion"); the
// request goes to that address + "/crosspromotion/serve_ads_video.php?pkg=<package>&plt=<platform>",
// both values percent-encoded.
//
// The analytics SDK's dependency check reports on a worker thread; its continuation only writes the
// ready flag (an atomic shared with this controller, so it may outlive it) and a log line.
#include <any>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Task.hpp"
#include "engine/platform/WebRequests.hpp"
#include "game/core/KVX.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/B_App.hpp"
#include "game/services/B_Apps.hpp"
#include "game/services/CPVideo.hpp"

namespace game {

class SDKController : public engine::Behaviour {
 public:
  static constexpr const char* CPVIDEO_KEY = "cpvideo";
  static constexpr int TARGET_FRAME_RATE = 30;
  static constexpr const char* CROSS_PROMOTION_PATH = "/crosspromotion/serve_ads_video.php";
  // The largest reply accepted, and the largest cached (the preferences store's string limit).
  static constexpr std::size_t MAX_REPLY_BYTES = 256 * 1024;
  static constexpr std::size_t MAX_CACHED_BYTES = 64 * 1024;

  // The application's web request pump, polled every frame; without one nothing is fetched.
  static inline engine::WebRequests* webRequests = nullptr;
  // Whether the game itself holds time still (its pause screen is up): coming back from the
  // background must not start a paused game again.
  static inline std::function<bool()> gameHoldsPause;

  engine::Ref<AdsManager> adsManager;  // not used here
  std::string APPSFLYER_SDK_KEY;       // not used here
  std::string APPSFLYER_PACKAGE_ANDROID;
  std::string APPSFLYER_ID_IOS;
  engine::Ref<CPVideo> cpVideo;  // the video panel; may be absent
  std::string packageApp;        // this game's package: sent to the server, never chosen
  std::optional<B_Apps> cpApps;  // none until a cached or fetched list is parsed
  int platform = 1;              // the platform number sent to the server
  bool firebase = false;         // not used here
  std::map<std::string, std::string> dictionaryAppsFlyer;

  ENGINE_REFLECT(SDKController, adsManager, APPSFLYER_SDK_KEY, APPSFLYER_PACKAGE_ANDROID, APPSFLYER_ID_IOS,
                 cpVideo, packageApp, platform, firebase)

  // The shared instance: the one found in the scene, else a new object "SDKController".
  static SDKController* Instance();

  bool IsFirebaseReady() const { return firebaseReady_->load(); }
  void IsFirebaseReady(bool ready) { firebaseReady_->store(ready); }

  // One string parameter to the analytics SDK; dropped silently until the SDK is ready.
  void SendFirebaseAnalytics(const std::string& eventName, const std::string& parameterName,
                             const std::string& parameterValue);
  // An app event to the social SDK with {parameterName: parameterValue}, then the same event with
  // the value's text form through SendFirebaseAnalytics.
  template <class T>
  void SendFacebookAnalytic(const std::string& eventName, const std::string& parameterName,
                            const T& parameterValue) {
    LogSocialEvent(eventName, {{parameterName, parameterValue}});
    SendFirebaseAnalytics(eventName, parameterName, KVX::Text(parameterValue));
  }

  void LoadCPVideo();
  // Picks an app (a new one on every second call) and plays its video in the panel.
  void ShowCPVideo();
  void HideCPVideo();
  // A random app of the list whose package is not this game's; none when every app is this game.
  std::optional<B_App> GetApp();

  // The valid apps of a reply wrapped as {"apps": [...]}: each entry must read as an app (types and
  // ranges) with a package other than `ownPackage` and links that may be opened from outside
  // (UrlPolicy::CheckLink); the others are left out (logged). None (logged) when the text is
  // unreadable or none of its apps is valid.
  static std::optional<B_Apps> ParseApps(const std::string& wrapped, const std::string& ownPackage,
                                         const char* source);
  // The valid apps of a server's reply, which must be one JSON array by itself.
  static std::optional<B_Apps> ParseReply(const std::string& reply, const std::string& ownPackage);
  // Whether `package` names this game (`ownPackage`) as a store would: letter case, surrounding
  // blanks and control bytes aside.
  static bool IsOwnPackage(const std::string& package, const std::string& ownPackage);

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  void Init();
  engine::Task _Load();
  static std::optional<B_App> ReadApp(const engine::Json& entry, const std::string& ownPackage,
                                      std::string& why);
  static std::optional<B_Apps> ParseList(const engine::Json& list, const std::string& ownPackage,
                                         const char* source);
  static void LogSocialEvent(const std::string& eventName, const nlohmann::ordered_json& parameters);
  static void InitCallback();
  static void OnVisibilityChanged(bool isGameShown);

  std::string urlAds;
  std::optional<B_App> currentCpApp;
  static inline engine::Ref<SDKController> instance;
  bool isLoaded = false;  // a fetch has succeeded during this run
  int roll = 0;           // shown videos; a new app is picked when it is even
  std::map<std::string, std::any> remoteConfigs;
  std::shared_ptr<std::atomic<bool>> firebaseReady_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace game

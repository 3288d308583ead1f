/*
 * Starts two SDKs and keeps a list of promoted apps, which comes first from the preferences cache
 * and then from the web into cpApps. OnCreate runs Init, which builds urlAds, parses the cached
 * list and starts _Load; ShowCPVideo starts further fetches until one has succeeded or while the
 * list is empty, and plays from the list it has. Cached text enters through ParseApps and a reply
 * through ParseReply; both end in ParseList and ReadApp, so the same checks apply to either. A
 * failed fetch or a refused reply leaves cpApps and the cache as they were.
 */
#include "game/services/SDKController.hpp"

#include <cctype>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/assets/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/MobileAnalytics.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/SocialSdk.hpp"
#include "engine/platform/UrlPolicy.hpp"
#include "engine/platform/UrlQuery.hpp"
#include "game/services/CrossPromotionSettings.hpp"

namespace game {
namespace {

// Only its length is used: the cached text is a reply's list inside this wrapper and a closing
// brace, so ParseApps allows 8 + 1 bytes more than ParseReply.
constexpr const char* WRAP_BEFORE = "{\"apps\":";

// A package name without surrounding blanks or control bytes, in lower case.
std::string PackageKey(const std::string& package) {
  // The cast keeps bytes from 0x80 up, which a signed char holds as negative numbers, from
  // counting as blanks.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; };
  std::size_t begin = 0, end = package.size();
  while (begin < end && blank(package[begin])) ++begin;
  while (end > begin && blank(package[end - 1])) --end;
  std::string key;
  // std::tolower is defined only for unsigned char values and EOF, hence the cast. " Com.Foo.Bar"
  // followed by a line feed becomes "com.foo.bar".
  for (std::size_t i = begin; i < end; ++i)
    key += static_cast<char>(std::tolower(static_cast<unsigned char>(package[i])));
  return key;
}

// Refused outside input is worth a line in every build, not only in development builds.
void Refused(const std::string& text) {
  engine::Log::Warning("SDKController: " + text);
}

// An empty result, for a missing asset or an unset address, leaves urlAds empty, and _Load then
// returns without a request.
std::string ServerAddress() {
  auto settings = engine::Resources::Load<CrossPromotionSettings>(CrossPromotionSettings::ASSET_PATH);
  if (!settings || settings->serverAddress.empty()) {
    KVX::LogWarning("SDKController: no cross-promotion server address is set (asset \"" +
                    std::string(CrossPromotionSettings::ASSET_PATH) + "\")");
    return "";
  }
  return settings->serverAddress;
}

}  // namespace

// Searches or creates only while the reference is empty. A component created here starts with an
// empty packageApp and no cpVideo, so it can fetch a list but plays nothing until a panel is set.
SDKController* SDKController::Instance() {
  if (!instance) {
    engine::Runtime& runtime = engine::Runtime::Current();
    instance = runtime.FindObjectOfType<SDKController>();
    if (!instance) instance = runtime.CreateObject("SDKController")->AddComponent<SDKController>();
  }
  return instance.Get();
}

void SDKController::OnCreate() {
  Init();
  GetObject()->GetRuntime()->DontDestroyOnLoad(GetObject());
  engine::Application::TargetFrameRate(TARGET_FRAME_RATE);

  if (auto* analytics = engine::MobileAnalytics::Current()) {
    analytics->CheckAndFixDependenciesAsync([ready = firebaseReady_](engine::DependencyStatus status) {
      if (status == engine::DependencyStatus::AVAILABLE) {
        ready->store(true);
      } else {
        ready->store(false);
        KVX::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                      engine::DependencyStatusName(status));
      }
    });
  }

  // An SDK that is already initialised is activated at once; otherwise InitCallback does it when
  // the initialisation reports back.
  if (auto* social = engine::SocialSdk::Current()) {
    if (social->IsInitialized())
      social->ActivateApp();
    else
      social->Init(&SDKController::InitCallback, &SDKController::OnVisibilityChanged);
  }
}

void SDKController::OnFirstFrame() {
  KVX::isDebugBuild = engine::Application::IsDebugBuild();
}

// The cached list is parsed before the fetch starts, so there can be something to play without a
// network. It does not set isLoaded, so ShowCPVideo still asks the server. The assignment to
// platform overrides a value set through reflection.
void SDKController::Init() {
  platform = 1;
  std::string address = ServerAddress();
  urlAds = address.empty() ? "" : address + CROSS_PROMOTION_PATH;
  std::string cached = engine::Prefs::GetString(CPVIDEO_KEY);
  if (!cached.empty()) cpApps = ParseApps(cached, packageApp, "the cached list");
  LoadCPVideo();
}

void SDKController::InitCallback() {
  auto* social = engine::SocialSdk::Current();
  if (social && social->IsInitialized())
    social->ActivateApp();
  else
    KVX::Log("Failed to Initialize the Facebook SDK");
}

// Time runs only when the game is shown and does not hold its own pause. With no gameHoldsPause
// set, the game counts as not paused.
void SDKController::OnVisibilityChanged(bool isGameShown) {
  bool holdsPause = gameHoldsPause && gameHoldsPause();
  engine::Time::TimeScale(isGameShown && !holdsPause ? 1.0f : 0.0f);
}

void SDKController::SendFirebaseAnalytics(const std::string& eventName, const std::string& parameterName,
                                          const std::string& parameterValue) {
  if (!IsFirebaseReady()) return;
  if (auto* analytics = engine::MobileAnalytics::Current())
    analytics->LogEvent(eventName, parameterName, parameterValue);
}

void SDKController::LogSocialEvent(const std::string& eventName, const nlohmann::ordered_json& parameters) {
  if (auto* social = engine::SocialSdk::Current()) social->LogAppEvent(eventName, std::nullopt, parameters);
}

// Returns the app, or none with the first failed check in why; why is untouched on success.
std::optional<B_App> SDKController::ReadApp(const engine::Json& entry, const std::string& ownPackage,
                                            std::string& why) {
  B_App app;
  engine::ReadContext context;
  if (!engine::ReadValue(entry, app, context, "app")) {
    why = context.errors.empty() ? "unreadable" : context.errors.front();
    return std::nullopt;
  }
  engine::UrlPolicy::Verdict link = engine::UrlPolicy::CheckLink(app.AppURL());
  engine::UrlPolicy::Verdict video = engine::UrlPolicy::CheckLink(app.VideoURL);
  if (app.AppPackage().empty())
    why = "it names no package";
  else if (IsOwnPackage(app.AppPackage(), ownPackage))
    why = "it is this game";
  else if (!link.allowed)
    why = "its URL \"" + app.AppURL() + "\" is refused: " + link.reason;
  else if (!video.allowed)
    why = "its VideoURL \"" + app.VideoURL + "\" is refused: " + video.reason;
  else
    return app;
  return std::nullopt;
}

// Both sides go through PackageKey, so the spelling of packageApp matters no more than that of the
// list.
bool SDKController::IsOwnPackage(const std::string& package, const std::string& ownPackage) {
  return PackageKey(package) == PackageKey(ownPackage);
}

std::optional<B_Apps> SDKController::ParseApps(const std::string& wrapped, const std::string& ownPackage,
                                               const char* source) {
  engine::JsonLimits limits;
  limits.maxBytes = MAX_REPLY_BYTES + std::char_traits<char>::length(WRAP_BEFORE) + 1;
  std::string error;
  std::optional<engine::Json> parsed = engine::ParseJson(wrapped, error, limits);
  // The wrapper must hold "apps" and nothing else; a second member makes the whole text
  // unreadable.
  if (parsed && parsed->is_object() && parsed->size() == 1 && parsed->contains("apps") &&
      (*parsed)["apps"].is_array())
    return ParseList((*parsed)["apps"], ownPackage, source);
  Refused(std::string(source) +
          " of cross-promotion apps is unreadable: " + (parsed ? "expected a list of apps" : error));
  return std::nullopt;
}

// The reply is parsed as it arrived instead of being put into the wrapper first, so it has to be a
// complete array on its own.
std::optional<B_Apps> SDKController::ParseReply(const std::string& reply, const std::string& ownPackage) {
  engine::JsonLimits limits;
  limits.maxBytes = MAX_REPLY_BYTES;
  std::string error;
  std::optional<engine::Json> parsed = engine::ParseJson(reply, error, limits);
  if (parsed && parsed->is_array()) return ParseList(*parsed, ownPackage, "the server's reply");
  Refused("the server's reply of cross-promotion apps is unreadable: " +
          (parsed ? std::string("it is not one list of apps") : error));
  return std::nullopt;
}

// A bad entry costs only itself. An empty list is a valid answer and gives an empty B_Apps, which
// replaces the old list; a list of three entries that are all refused gives none, and the caller
// in _Load keeps what it had.
std::optional<B_Apps> SDKController::ParseList(const engine::Json& list, const std::string& ownPackage,
                                               const char* source) {
  B_Apps apps;
  std::size_t index = 0;
  for (const engine::Json& entry : list) {
    std::string why;
    if (auto app = ReadApp(entry, ownPackage, why))
      apps.apps.push_back(std::move(*app));
    else
      Refused("app " + std::to_string(index) + " of " + source + " is left out: " + why);
    // Counts refused entries too, so the number in the log is the entry's position in the source.
    ++index;
  }
  if (apps.apps.empty() && !list.empty()) {
    Refused(std::string(source) + " holds no usable app; the list is kept");
    return std::nullopt;
  }
  return apps;
}

void SDKController::LoadCPVideo() {
  StartTask(_Load());
}

// Runs as a task: it waits for the request across frames, and cpApps changes only after the reply
// has been parsed.
engine::Task SDKController::_Load() {
  if (urlAds.empty() || !webRequests) co_return;
  std::string url =
      urlAds + engine::UrlQuery().Add("pkg", packageApp).Add("plt", std::to_string(platform)).Text();
  engine::WebRequestOptions options;
  options.maxBodyBytes = MAX_REPLY_BYTES;
  std::shared_ptr<engine::WebRequest> request = webRequests->Get(url, options);
  // A plain pointer in the condition: a temporary holding a shared_ptr inside a co_await is not
  // released correctly by this compiler. The frame keeps the request alive while it waits.
  const engine::WebRequest* pending = request.get();
  co_await engine::Until([pending] { return pending->IsDone(); });
  if (!request->Error().empty()) co_return;

  auto apps = ParseReply(request->Text(), packageApp);
  // Leaving here keeps the earlier list and leaves isLoaded alone, so a later ShowCPVideo can try
  // again.
  if (!apps) co_return;
  cpApps = std::move(apps);
  isLoaded = true;
  // Only the apps that passed are kept, so the cache never holds what was refused.
  std::string kept = engine::ToJson(*cpApps);
  // A longer text is used for this run only; the preferences keep the previous list.
  if (kept.size() <= MAX_CACHED_BYTES)
    engine::Prefs::SetString(CPVIDEO_KEY, kept);
  else
    KVX::LogWarning("SDKController: the cross-promotion reply is too long to cache");
}

// Makes sure a list is there or being fetched, then plays. The fetch may finish after this call,
// so a call without a list can end without a video.
void SDKController::ShowCPVideo() {
  // Set when the first block has started a fetch for a missing list, so the second block does not
  // start another for the same reason.
  bool fetching = false;
  if (currentCpApp) {
    if (!cpApps) {
      isLoaded = false;
      LoadCPVideo();
      fetching = true;
    } else if (!cpApps->apps.empty() && IsOwnPackage(currentCpApp->AppPackage(), packageApp)) {
      // The app drawn earlier turns out to be this game, so another is drawn whatever roll says.
      currentCpApp = GetApp();
    }
  }
  if (!fetching) {
    if (!cpApps) {
      isLoaded = false;
      LoadCPVideo();
    } else if (!isLoaded) {
      // The list came from the cache; each call asks again until a fetch succeeds.
      LoadCPVideo();
    }
  }
  if (!cpVideo || !cpApps) return;
  if (cpApps->apps.empty()) {
    LoadCPVideo();
    return;
  }
  // Rolls 0 and 1 play one app, 2 and 3 the next draw, and so on.
  if (roll % 2 == 0) currentCpApp = GetApp();
  // INT_MAX is odd, so going on with 0 avoids signed overflow and keeps even and odd alternating.
  roll = roll == INT_MAX ? 0 : roll + 1;
  if (currentCpApp) cpVideo->Play(currentCpApp->AppTitle(), currentCpApp->VideoURL, currentCpApp->AppURL());
}

void SDKController::HideCPVideo() {
  if (cpVideo) cpVideo->Stop();
}

// Tests the packages again, against packageApp as it is now; the list was filtered with the value
// it had at parsing.
std::optional<B_App> SDKController::GetApp() {
  if (!cpApps) return std::nullopt;
  // Drawing among the other apps is drawing until one is not this game, and it always ends.
  std::vector<const B_App*> others;
  for (const auto& app : cpApps->apps)
    if (!IsOwnPackage(app.AppPackage(), packageApp)) others.push_back(&app);
  if (others.empty()) return std::nullopt;
  auto pick = engine::Runtime::Current().GetRandom().Below(static_cast<std::uint32_t>(others.size()));
  // Returns a copy, because the pointers lead into cpApps, which a later fetch replaces while
  // currentCpApp stays in use.
  return *others[pick];
}

}  // namespace game

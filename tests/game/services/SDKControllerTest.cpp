#include "game/services/SDKController.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "ServicesFixture.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/platform/VideoPlayer.hpp"
#include "game/core/KVX.hpp"

namespace servicestest {
namespace {

using namespace std::chrono_literals;
using engine::Json;

// Create() gives the controller this package by default, so list entries carrying it count as the
// game's own and must be dropped.
constexpr const char* OWN_PACKAGE = "com.scrapbeat.diary";

// The promotion server on 127.0.0.1: answers the cross-promotion path with the reply set last.
class PromotionServer {
 public:
  PromotionServer() {
    // The handler runs on a server thread while the test thread sets replies and reads counts,
    // hence the lock around the whole answer.
    server_.Get(game::SDKController::CROSS_PROMOTION_PATH,
                [this](const httplib::Request& req, httplib::Response& res) {
                  std::lock_guard lock(mutex_);
                  ++hits_;
                  // The library has already percent-decoded the parameters, so a test compares
                  // plain text, such as "com.scrapbeat.diary|1".
                  query_ = req.get_param_value("pkg") + "|" + req.get_param_value("plt");
                  res.status = status_;
                  res.set_content(reply_, "application/json");
                });
    // One connection at a time: the library's own worker threads race with each other (as the
    // thread sanitizer sees it) when a client drops one connection and opens the next.
    server_.new_task_queue = [] { return new httplib::ThreadPool(1); };
    // Binding comes before the thread starts, so the port is fixed by the time SetUp() writes
    // Address() into the asset.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Listening blocks until stop(), so it needs its own thread. The wait below lets the
    // constructor return only once the server runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~PromotionServer() {
    // The order matters: the listening thread ends only after stop(), so joining first would wait
    // forever.
    server_.stop();
    thread_.join();
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Replaces body and status together: a call without a status goes back to 200, even after an
  // error reply.
  void Reply(std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(body);
    status_ = status;
  }
  // Counts requests that reached the promotion path, whatever status they were answered with;
  // attempts made with the network down never get here.
  int Hits() {
    std::lock_guard lock(mutex_);
    return hits_;
  }
  std::string Query() {
    std::lock_guard lock(mutex_);
    return query_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Guards the four members below, which the handler and the test thread share.
  std::mutex mutex_;
  std::string reply_ = "[]";
  int status_ = 200;
  int hits_ = 0;
  std::string query_;
};

// An entry that passes the controller's checks unchanged, so a test can spoil one member at a
// time. The video's file name is the package plus ".mp4", which Showing() relies on to tell the
// apps apart.
Json App(const std::string& package, const std::string& title) {
  return {{"Platform", 1},
          {"Package", package},
          {"Title", title},
          {"Description", "A game"},
          {"URL", "https://store.example/" + package},
          {"VideoURL", "https://videos.example/" + package + ".mp4"}};
}

// A new fixture object is built for each test, so the server starts with zero hits and the reply
// "[]". The controller belongs to the runtime; the pointer here is only borrowed and is no longer
// valid after TearDown().
class SDKControllerTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // Needs the scratch folder made by the base SetUp(), and must be written before Create(),
    // whose first fetch uses this address.
    WriteAsset("CrossPromotion", Json{{"serverAddress", server.Address()}}.dump());
    // These call records are static and outlive a test, so they are cleared on both sides of it.
    engine::VideoPlayer::ClearCalls();
    engine::UrlOpener::ClearCalls();
  }
  void TearDown() override {
    engine::VideoPlayer::ClearCalls();
    engine::UrlOpener::ClearCalls();
    ServicesFixture::TearDown();
  }

  // The controller with a hidden video panel, built as the scene carries them.
  game::SDKController* Create(const std::string& package = OWN_PACKAGE) {
    // The "#" values refer to components and objects by id: the controller finds the panel, and
    // the panel finds its player and title. The package is a template field so that it is already
    // set when creation sends the first query.
    Json root = {
        {"name", "SDK"},
        {"components",
         {{{"type", "SDKController"}, {"fields", {{"packageApp", package}, {"cpVideo", "#panel"}}}}}},
        {"children",
         {{{"name", "Panel"},
           {"id", "panel"},
           {"active", false},
           {"components",
            {{{"type", "CPVideo"}, {"fields", {{"videoPlayer", "#player"}, {"gameTitle", "#title"}}}},
             {{"type", "VideoPlayer"}, {"id", "player"}}}},
           {"children", {{{"name", "Title"}, {"components", {{{"type", "Text"}, {"id", "title"}}}}}}}}}}};
    controller = Adopt(root)->GetComponent<game::SDKController>();
    return controller;
  }
  // Stores the list in the wrapper the controller itself writes, {"apps": [...]}. Tests call it
  // before Create(), so the cache is there when the controller starts.
  void Cache(const Json& apps) { engine::Prefs::SetString("cpvideo", Json{{"apps", apps}}.dump()); }
  // The package of the app whose video the panel plays now; empty when it shows nothing.
  std::string Showing() const {
    if (!controller->cpVideo || !controller->cpVideo->GetObject()->ActiveSelf()) return "";
    const std::string& url = controller->cpVideo->videoPlayer->url;
    return url.substr(url.rfind('/') + 1, url.size() - url.rfind('/') - 5);
  }
  // Shows and returns what is shown, then hides the panel again.
  std::string Show() {
    controller->ShowCPVideo();
    // Read before hiding, since Showing() returns an empty string for an inactive panel.
    std::string shown = Showing();
    controller->HideCPVideo();
    return shown;
  }

  PromotionServer server;
  game::SDKController* controller = nullptr;
};

TEST_F(SDKControllerTest, TheFetchedListIsCachedAndOurOwnPackageIsNeverChosen) {
  // Our own package stands in the list twice, so a filter that removed only the first match would
  // fail.
  Json apps = {App(OWN_PACKAGE, "Us"), App("com.other.one", "One"), App(OWN_PACKAGE, "Us again"),
               App("com.other.two", "Two")};
  server.Reply(apps.dump());
  Create();
  WaitForRequests();
  EXPECT_EQ(server.Query(), std::string(OWN_PACKAGE) + "|1");
  // Entries for this game itself are left out on arrival.
  EXPECT_EQ(engine::Prefs::GetString("cpvideo"), "{\"apps\":" + Json::array({apps[1], apps[3]}).dump() + "}");

  std::set<std::string> shown;
  // One app plays twice in a row, so 40 shows make about 20 picks. An empty string in the set
  // would mean that some show found nothing to play.
  for (int i = 0; i < 40; ++i) shown.insert(Show());
  EXPECT_EQ(shown.count(OWN_PACKAGE), 0u);
  EXPECT_EQ(shown.count(""), 0u);
  // Lets a fetch wrongly started by one of the shows reach the server before the hits are counted.
  WaitForRequests();
  EXPECT_EQ(server.Hits(), 1);  // a successful fetch is not repeated

  controller->ShowCPVideo();  // the panel shows one app's title, video and link
  const game::CPVideo& panel = *controller->cpVideo;
  EXPECT_EQ(panel.urlClicked, "https://store.example/" + Showing());
  // Either app may have been picked, so the expected title follows from the package on show.
  EXPECT_EQ(panel.gameTitle->text, Showing() == "com.other.one" ? "One" : "Two");
  EXPECT_TRUE(panel.videoPlayer->IsPlaying());
}

TEST_F(SDKControllerTest, TheQueryCarriesThePackageAsItIsWhateverItHolds) {
  // Without escaping, "&plt=7" would add a second plt parameter and "#part" would be cut off as a
  // fragment.
  const std::string package = "com.odd name&plt=7#part";
  Create(package);
  WaitForRequests();
  EXPECT_EQ(server.Hits(), 1);
  EXPECT_EQ(server.Query(), package + "|1");
}

TEST_F(SDKControllerTest, AnEmptyListShowsNothingAndFetchesAgain) {
  server.Reply("[]");
  Create();
  WaitForRequests();
  // An empty list is still a list: cpApps is set but holds no apps, unlike the unreadable cache
  // below, which leaves it unset.
  ASSERT_TRUE(controller->cpApps);
  EXPECT_TRUE(controller->cpApps->apps.empty());
  EXPECT_EQ(Show(), "");
  WaitForRequests();
  // One fetch at creation and one from the show: an empty list does not count as a success that
  // ends the fetching.
  EXPECT_EQ(server.Hits(), 2);
}

TEST_F(SDKControllerTest, OfflineTheCachedListIsShownAndEveryShowTriesToFetch) {
  Cache(Json::array({App("com.other.one", "One")}));
  engine::WebRequests::SetNetworkDown(true);
  // Capturing starts before Create() so that the request made at creation is counted too.
  engine::LogCapture log;
  Create();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Show(), "com.other.one");
  WaitForRequests();
  EXPECT_EQ(log.Count("WebRequest: GET " + server.Address()), 4u);  // creation and three shows
}

TEST_F(SDKControllerTest, TheSameAppPlaysTwiceThenANewOneIsPicked) {
  server.Reply(Json::array({App("com.other.one", "One")}).dump());
  Create();
  WaitForRequests();
  EXPECT_EQ(Show(), "com.other.one");
  server.Reply(Json::array({App("com.other.two", "Two")}).dump());
  // A direct call fetches again even though the first fetch succeeded; only the shows hold back
  // after a success.
  controller->LoadCPVideo();
  WaitForRequests();
  // This is the second play of the first pick. The app now playing is remembered apart from the
  // list, so replacing the list does not cut its two plays short.
  EXPECT_EQ(Show(), "com.other.one");  // kept, although the list has changed
  EXPECT_EQ(Show(), "com.other.two");
  EXPECT_EQ(Show(), "com.other.two");
}

// The pick comes from the game's random source: the same seed picks the same apps again.
TEST_F(SDKControllerTest, TheGamesSeedDecidesWhichAppsArePicked) {
  Cache(Json::array({App("com.other.one", "One"), App("com.other.two", "Two"), App(OWN_PACKAGE, "Us"),
                     App("com.other.three", "Three"), App("com.other.four", "Four")}));
  // With the network up, the server's default "[]" would replace the cached list that the picks
  // come from.
  engine::WebRequests::SetNetworkDown(true);
  Create();
  auto picks = [&](std::uint64_t seed) {
    runtime->GetRandom().Seed(seed);
    std::string shown;
    // Sixteen shows are eight picks among the four other apps. An odd count would leave one replay
    // over, and the next sequence would begin with the previous seed's app.
    for (int i = 0; i < 16; ++i) shown += Show() + " ";  // an even count: the next call picks anew
    return shown;
  };
  std::string first = picks(5);
  EXPECT_EQ(picks(5), first);
  EXPECT_NE(picks(6), first);
  // Each offline show started a request that fails, so these are run to their end before teardown.
  WaitForRequests();
}

TEST_F(SDKControllerTest, ACurrentAppThatIsOurOwnIsPickedAgainBeforeItIsReplayed) {
  Cache(Json::array({App("com.other.one", "One"), App("com.other.two", "Two")}));
  engine::WebRequests::SetNetworkDown(true);
  Create();
  std::string first = Show();
  // An empty first result would make the comparison below meaningless, so the test stops here.
  ASSERT_FALSE(first.empty());
  // The next show would replay the same app; once that app counts as our own, it picks the other.
  controller->packageApp = first;
  EXPECT_EQ(Show(), first == "com.other.one" ? "com.other.two" : "com.other.one");
}

TEST_F(SDKControllerTest, UnusableRepliesKeepTheListAndTheCache) {
  // Well-formed JSON, but a hundred arrays deep: it is refused for its nesting, not its syntax.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // Some bodies are wrong only once wrapped. Put as text between {"apps": and }, "[], "apps":
  // [...]" would become a readable object with the key twice, so the body has to be judged on its
  // own. The NUL is added as a one-character string because a literal would end at it.
  const struct {
    const char* what;
    std::string body;
    int status;
  } replies[] = {
      {"not JSON", "{not json", 200},
      {"an object", R"({"Package": "com.other.two"})", 200},
      {"a wrong member type", R"([{"Package": 7}])", 200},
      {"too deep", deep, 200},
      {"closing the wrapper early", R"([]} {"x": 1)", 200},
      {"a second list after the first", "[], \"apps\": " + Json::array({App("com.other.two", "Two")}).dump(),
       200},
      {"a list and bytes after a NUL",
       Json::array({App("com.other.two", "Two")}).dump() + std::string(1, '\0') + "x", 200},
      {"a server error", Json::array({App("com.other.two", "Two")}).dump(), 500},
      {"too large", Json::array({App("com.other.two", std::string(300 * 1024, 't'))}).dump(), 200},
  };
  Cache(Json::array({App("com.other.one", "One")}));
  const std::string cached = engine::Prefs::GetString("cpvideo");
  // The fetch at creation fails, so the loop starts with the cached list in use.
  server.Reply("{}", 503);
  Create();
  for (const auto& reply : replies) {
    server.Reply(reply.body, reply.status);
    controller->LoadCPVideo();
    // The answer must be handled before the next pass changes the reply, or a case would be tested
    // with another's body.
    WaitForRequests();
    EXPECT_EQ(engine::Prefs::GetString("cpvideo"), cached) << reply.what;
    ASSERT_TRUE(controller->cpApps) << reply.what;
    ASSERT_EQ(controller->cpApps->apps.size(), 1u) << reply.what;
    EXPECT_EQ(controller->cpApps->apps[0].AppPackage(), "com.other.one") << reply.what;
  }
  // Nine replies and the fetch at creation make 10 hits: the list survived because each answer was
  // refused, not because nothing was asked.
  EXPECT_EQ(server.Hits(), static_cast<int>(std::size(replies)) + 1);
}

TEST_F(SDKControllerTest, OnlyValidAppsAreKeptAndCached) {
  // Changes one member of a valid entry, so that member alone can be the reason for leaving it
  // out.
  auto with = [](const char* key, Json value) {
    Json app = App("com.other.bad", "Bad");
    app[key] = std::move(value);
    return app;
  };
  Json good = App("com.other.good", "Good");
  // The good entry comes last, which shows that bad ones are skipped singly and do not spoil the
  // list. Of the Platform values, -2147483649 is one below the smallest 32-bit integer, 1e10 is
  // above the largest and 1.5 is not whole. The split literal keeps the digits out of the hex
  // escapes before them, which would otherwise take them in.
  Json reply = Json::array({
      with("URL", "javascript:alert(1)"),
      with("URL", "file:///sdcard/x"),
      with("URL", "intent://x#Intent;end"),
      with("URL", "data:text/html,x"),
      with("URL", "http://store.example/x"),
      with("URL", "https://user:pw@store.example/x"),
      with("URL", "https://10.1.2.3/x"),
      with("URL", "https://\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x97.\xEF\xBC\x90.\xEF\xBC\x90.\xEF\xBC\x91/x"),
      with("URL", "https://localhost.localdomain/x"),
      with("VideoURL",
           "https://127\xE3\x80\x82"
           "0\xE3\x80\x82"
           "0\xE3\x80\x82"
           "1/a.mp4"),
      App("COM.SCRAPBEAT.DIARY", "Us in capitals"),
      App(std::string(" ") + OWN_PACKAGE, "Us after a space"),
      App(std::string(OWN_PACKAGE) + std::string(1, '\0'), "Us and a NUL"),
      with("URL", ""),
      with("VideoURL", "http://videos.example/a.mp4"),
      with("Platform", 1e10),
      with("Platform", -2147483649LL),
      with("Platform", 1.5),
      with("Title", 7),
      with("Package", ""),
      App(OWN_PACKAGE, "Us"),
      "not an app",
      good,
  });
  server.Reply(reply.dump());
  Create();
  WaitForRequests();
  ASSERT_TRUE(controller->cpApps);
  ASSERT_EQ(controller->cpApps->apps.size(), 1u);
  EXPECT_EQ(controller->cpApps->apps[0].AppPackage(), "com.other.good");
  // The cache holds the filtered list, not the raw reply, so refused entries are not stored.
  EXPECT_EQ(engine::Prefs::GetString("cpvideo"), "{\"apps\":[" + good.dump() + "]}");

  // A cache written before the checks existed is checked the same way.
  engine::Prefs::SetString("cpvideo", Json{{"apps", reply}}.dump());
  auto cached = game::SDKController::ParseApps(engine::Prefs::GetString("cpvideo"), OWN_PACKAGE, "cache");
  ASSERT_TRUE(cached);
  ASSERT_EQ(cached->apps.size(), 1u);
  EXPECT_EQ(cached->apps[0].AppPackage(), "com.other.good");
}

TEST_F(SDKControllerTest, AnUnreadableCacheIsIgnored) {
  engine::Prefs::SetString("cpvideo", "{\"apps\": [");
  // Without a network no reply can fill cpApps, so what is seen comes from the cache alone.
  engine::WebRequests::SetNetworkDown(true);
  Create();
  EXPECT_FALSE(controller->cpApps);
  EXPECT_EQ(Show(), "");
}

TEST_F(SDKControllerTest, ThePanelOpensOnlyHttpsLinks) {
  Create();
  auto* panel = controller->cpVideo.Get();
  for (const char* link :
       {"", "http://store.example/app", "javascript:alert(1)", "https://store.example/app"}) {
    // Play() hands the link straight to the panel, past the checks on the list, so this tests the
    // panel's own handling of a click.
    panel->Play("Title", "https://videos.example/a.mp4", link);
    panel->Clicked();
  }
  // Four clicks leave three records: the empty link never reaches the opener, while the http and
  // javascript links reach it and are refused.
  EXPECT_EQ(engine::UrlOpener::CallsJson().dump(),
            R"j([{"name":"OpenURL","params":{"url":"http://store.example/app","opened":false}},)j"
            R"j({"name":"OpenURL","params":{"url":"javascript:alert(1)","opened":false}},)j"
            R"j({"name":"OpenURL","params":{"url":"https://store.example/app","opened":true}}])j");
}

TEST_F(SDKControllerTest, CreationSetsTheFrameRateAndKeepsTheControllerAcrossSceneLoads) {
  game::SDKController* found = game::SDKController::Instance();  // none in the scene: a new one
  EXPECT_EQ(found->GetObject()->name, "SDKController");
  // The frame rate is process-wide; the base TearDown() sets it back to -1.
  EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
  runtime->UnloadScene();
  Frames(1);
  EXPECT_EQ(game::SDKController::Instance(), found);
}

TEST_F(SDKControllerTest, AnalyticsEventsWaitForTheDependencyCheck) {
  Create();
  // The check's answer arrives on the simulated clock, so it cannot be there before any frame has
  // run.
  EXPECT_FALSE(controller->IsFirebaseReady());
  WaitForChecks();
  ASSERT_TRUE(controller->IsFirebaseReady());
  controller->SendFirebaseAnalytics("StartGame", "Stage_Level", "1_2");
  // One call reports to both services: analytics receives the value as the text "True", the social
  // SDK as a JSON true.
  controller->SendFacebookAnalytic("Vibrate", "Vibrate", true);
  EXPECT_EQ(
      analytics->CallsJson().dump(),
      R"([{"name":"CheckAndFixDependenciesAsync","params":{}},)"
      R"({"name":"LogEvent","params":{"name":"StartGame","parameterName":"Stage_Level","parameterValue":"1_2"}},)"
      R"({"name":"LogEvent","params":{"name":"Vibrate","parameterName":"Vibrate","parameterValue":"True"}}])");
  EXPECT_EQ(social->Calls().back().params.dump(),
            R"({"logEvent":"Vibrate","valueToSum":null,"parameters":{"Vibrate":true}})");
}

TEST_F(SDKControllerTest, AFailedDependencyCheckDropsEventsAndLogsTheStatus) {
  // Set before Create(), since creation starts the check.
  analytics->CheckResult(engine::DependencyStatus::UNAVAILABLE_MISSING);
  engine::LogCapture log;
  Create();
  WaitForChecks();
  controller->SendFirebaseAnalytics("StartGame", "Stage_Level", "1_2");
  EXPECT_FALSE(controller->IsFirebaseReady());
  // The single call is the check itself: the event was dropped, not held back for later.
  EXPECT_EQ(analytics->Calls().size(), 1u);
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UNAVAILABLE_MISSING"));
}

TEST_F(SDKControllerTest, TheSocialSdkIsStartedAndItsVisibilityDrivesTheTimeScale) {
  Create();
  Frames(1);
  EXPECT_EQ(social->CallsJson()[0]["name"], "Init");
  EXPECT_EQ(social->CallsJson()[1]["name"], "ActivateApp");
  runtime->SetApplicationPause(true);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  runtime->SetApplicationPause(false);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

  runtime->Destroy(controller->GetObject());
  Frames(1);
  Create();  // the SDK is initialised now
  // The second controller only activates the app, as the SDK stays initialised after the first one
  // is destroyed.
  EXPECT_EQ(social->CallsJson().back()["name"], "ActivateApp");
  EXPECT_EQ(social->Calls().size(), 5u);
}

TEST_F(SDKControllerTest, ASocialSdkThatFailsToInitialiseIsOnlyLogged) {
  social->InitSucceeds(false);
  engine::LogCapture log;
  Create();
  Frames(1);
  EXPECT_TRUE(log.Contains("Failed to Initialize the Facebook SDK"));
  // Only Init was called; after a failure the app is not activated.
  EXPECT_EQ(social->Calls().size(), 1u);
}

// Uses no fixture, because ParseReply() is static and needs no runtime.
TEST(SDKControllerRepliesTest, RefusedRepliesAreWarnedInEveryBuild) {
  const bool debug = game::KVX::isDebugBuild;
  // The flag is global, so it is saved above and put back below for the tests that follow.
  game::KVX::isDebugBuild = false;
  engine::LogCapture log;
  EXPECT_FALSE(game::SDKController::ParseReply("{bad", OWN_PACKAGE));
  // A list whose only entry is our own counts as refused, whereas a fetched "[]" is accepted as an
  // empty list.
  EXPECT_FALSE(game::SDKController::ParseReply(Json::array({App(OWN_PACKAGE, "Us")}).dump(), OWN_PACKAGE));
  game::KVX::isDebugBuild = debug;
  // Unreadable; then one app left out and the list holding none.
  EXPECT_EQ(log.Texts(engine::LogLevel::WARNING).size(), 3u);
}

}  // namespace
}  // namespace servicestest

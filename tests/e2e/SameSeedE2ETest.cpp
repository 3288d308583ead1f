// Same seed, same game: every random choice follows --seed and every outside answer arrives on the
// simulated clock, so two runs of one script give the same dump (log included) and the same pixels,
// even when one of them runs slowly, and another seed gives another game.
#include <httplib.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

#include "GameRun.hpp"

namespace e2e {
namespace {

// What depends on the wall clock: members named as times, and measured memory in the log.
Json WithoutTimes(const Json& value) {
  static const std::regex TIME_NAME("time", std::regex::icase);
  if (value.is_object()) {
    Json out = Json::object();
    for (const auto& [key, member] : value.items())
      if (!std::regex_search(key, TIME_NAME)) out[key] = WithoutTimes(member);
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& item : value)
      if (!(item.is_string() && item.get<std::string>().find("resident memory") != std::string::npos))
        out.push_back(WithoutTimes(item));
    return out;
  }
  return value;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The promotion server on this machine: refuses every request (so each outcome is a logged line)
// after a delay of real time that a run may set.
class PromotionServer {
 public:
  PromotionServer() {
    server_.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_.load()));
      res.status = 503;
    });
    // One connection at a time: the library's own worker threads race with each other (as the
    // thread sanitizer sees it) when a client drops one connection and opens the next.
    server_.new_task_queue = [] { return new httplib::ThreadPool(1); };
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~PromotionServer() {
    server_.stop();
    thread_.join();
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Delay(int ms) { delayMs_ = ms; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<int> delayMs_{0};
};

// A CPU this process may use, and a thread that keeps it busy while a slowed run is pinned there.
class BusyNeighbour {
 public:
  BusyNeighbour() {
    cpu_set_t set;
    sched_getaffinity(0, sizeof set, &set);
    while (!CPU_ISSET(cpu_, &set)) ++cpu_;
    thread_ = std::thread([this] {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu_, &one);
      sched_setaffinity(0, sizeof one, &one);
      while (!stop_.load(std::memory_order_relaxed)) {
      }
    });
  }
  ~BusyNeighbour() {
    stop_ = true;
    thread_.join();
  }
  std::string Prefix() const { return "taskset -c " + std::to_string(cpu_) + " "; }

 private:
  int cpu_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class SameSeedE2E : public GameE2E {
 protected:
  struct Game {
    Json state;  // the dump and the reminders kept on disk, times aside
    std::string picture;
  };

  // The assets with the promotion server moved to this machine.
  void SetUp() override {
    GameE2E::SetUp();
    fs::path assets = data_.string() + "-assets";
    fs::remove_all(assets);
    LinkAssets(assets);
    fs::remove(assets / "CrossPromotion.json");
    std::ofstream(assets / "CrossPromotion.json", std::ios::trunc)
        << Json{{"serverAddress", server_.Address()}};
    assets_ = assets.string();
  }
  void TearDown() override {
    fs::remove_all(assets_);
    GameE2E::TearDown();
  }

  // Runs `play` as is, or slowed: pinned to one CPU that another thread keeps busy, with the
  // promotion server answering late.
  template <class Play>
  auto Slowed(bool slow, Play play) {
    if (!slow) return play();
    BusyNeighbour neighbour;
    prefix_ = neighbour.Prefix();
    server_.Delay(400);
    auto result = play();
    server_.Delay(0);
    prefix_.clear();
    return result;
  }

  // A scored page from a fresh start: one sticker placed (its drop sparkle on screen), the page
  // finished to its graded result, then the game sent to the background (the reminder).
  Game Run(const std::string& extra, bool slow = false) {
    return Slowed(slow, [&] {
      fs::remove_all(data_);
      fs::create_directories(data_);
      StoreRecord(2, 1);
      std::string script = std::string(START) +
                           "wait 0.5\nclick matchingButton2\nwait 0.5\nplace 0\nwait 0.15\n" + "screenshot " +
                           At("drop.png") + "\nfinish\nwait 1\nbackground\nwait 0.5";
      Outcome run = Play(script, extra);
      EXPECT_EQ(run.code, 0) << run.output;
      EXPECT_TRUE(run.LogHas("HTTP status 503")) << "the promotion server was not asked";
      Json state = {{"dump", run.dump}};
      if (fs::exists(data_ / "notifications.json")) state["notifications"] = Read("notifications.json");
      return Game{WithoutTimes(state), Bytes(data_ / "drop.png")};
    });
  }

  PromotionServer server_;
};

TEST_F(SameSeedE2E, OneSeedGivesOneGameEvenSlowedAndAnotherSeedAnother) {
  Game first = Run("--seed 1");
  Game again = Run("--seed 1", true);
  ASSERT_FALSE(first.picture.empty());
  EXPECT_EQ(first.state, again.state);
  EXPECT_TRUE(first.picture == again.picture) << "the same seed drew other pixels";
  // The grade compliment and the sparkles come from the seed.
  Game other = Run("--seed 2");
  EXPECT_NE(first.state["dump"]["texts"], other.state["dump"]["texts"]);
  EXPECT_FALSE(first.picture == other.picture) << "another seed drew the same sparkles";
}

// The soak bot's offsets, stray taps and pauses come from the seed too.
TEST_F(SameSeedE2E, ASeededSoakRunRepeatsEvenSlowed) {
  auto soak = [&](bool slow) {
    return Slowed(slow, [&] {
      fs::remove_all(data_);
      fs::create_directories(data_);
      Outcome run = Play("wait 0", "--autoplay 3 --seed 9");
      EXPECT_EQ(run.code, 0) << run.output;
      return WithoutTimes(run.dump);
    });
  };
  Json first = soak(false);
  EXPECT_EQ(first, soak(true));
}

}  // namespace
}  // namespace e2e

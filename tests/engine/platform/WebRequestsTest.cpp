#include "engine/platform/WebRequests.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Arrivals.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A local HTTP server on 127.0.0.1 and a port chosen by the system, on its own thread.
class LocalServer {
 public:
  LocalServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello world", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, 10s, [this] { return stopping_; });
      res.set_content("late", "text/plain");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(300ms);  // a slow line: the answer comes well after it is due
      res.set_content("slow", "text/plain");
    });
    server_.Get("/bytes/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
    });
    // Without a length announced up front, so only counting while receiving can stop it.
    server_.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [this](std::size_t, httplib::DataSink& sink) {
                                         std::string chunk(16 * 1024, 'y');
                                         return !Stopping() && sink.write(chunk.data(), chunk.size());
                                       });
    });
    server_.Get("/to-hello",
                [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(Url("/hello")); });
    server_.Get("/to-outside", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://example.com/");
    });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard lock(mutex_);
      ++hits_[req.path];
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~LocalServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }

 private:
  bool Stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  std::map<std::string, int> hits_;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

class WebRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Echo(false); }
  void TearDown() override {
    Arrivals::Simulate({});
    WebRequests::SetNetworkDown(false);
    Log::Echo(true);
  }

  // Polls as the runtime does each frame until the request is done.
  void RunUntilDone(const WebRequest& request) {
    auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
      pump.Poll();
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(request.IsDone()) << request.Url();
  }

  LocalServer server;
  WebRequests pump;
};

TEST_F(WebRequestsTest, SuccessDeliversTheBodyOnlyInsidePoll) {
  auto request = pump.Get(server.Url("/hello"));
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->Result(), WebResult::IN_PROGRESS);
  RunUntilDone(*request);
  EXPECT_EQ(request->Result(), WebResult::SUCCESS);
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Text(), "hello world");
  EXPECT_EQ(request->Bytes().size(), 11u);
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(pump.Pending(), 0u);
}

TEST_F(WebRequestsTest, ErrorStatusIsAProtocolErrorWithItsBody) {
  LogCapture log;
  auto request = pump.Get(server.Url("/missing"));
  RunUntilDone(*request);
  EXPECT_EQ(request->Result(), WebResult::PROTOCOL_ERROR);
  EXPECT_EQ(request->ResponseCode(), 404);
  EXPECT_EQ(request->Text(), "no such page");
  EXPECT_TRUE(log.Contains(server.Url("/missing")));
}

TEST_F(WebRequestsTest, SlowServerTimesOut) {
  auto request = pump.Get(server.Url("/hang"), {.timeoutSeconds = 0.3});
  RunUntilDone(*request);
  EXPECT_EQ(request->Result(), WebResult::CONNECTION_ERROR);
  EXPECT_EQ(request->Error(), "timed out after 0.3 s");
}

// On the simulated clock an outcome is handed over at its due Poll, never earlier however fast it
// came, and that Poll waits for one that has not come yet; a time-out shorter than the delay of
// answers is the outcome whatever the server said.
TEST_F(WebRequestsTest, OnTheSimulatedClockOutcomesArriveWhenDueWhateverTheNetworkDoes) {
  struct Case {
    const char* path;
    double timeout;
    WebResult result;
    double due;
    bool answeredEarly;  // the server has answered before the frames short of the due time
  } cases[] = {
      {"/hello", 10.0, WebResult::SUCCESS, Arrivals::DELAY, true},
      {"/slow", 10.0, WebResult::SUCCESS, Arrivals::DELAY, false},
      {"/missing", 10.0, WebResult::PROTOCOL_ERROR, Arrivals::DELAY, true},
      {"/hello", 0.1, WebResult::CONNECTION_ERROR, 0.1, true},
  };
  double now = 5.0;
  Arrivals::Simulate([&] { return now; });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.timeout));
    const double start = now;
    int hits = server.Hits(c.path);
    auto request = pump.Get(server.Url(c.path), {.timeoutSeconds = c.timeout});
    // Frames before the due time: nothing, even once the server has answered.
    now = start + c.due - 0.01;
    for (int frame = 0; frame < 3 || (c.answeredEarly && server.Hits(c.path) == hits); ++frame) {
      pump.Poll();
      ASSERT_FALSE(request->IsDone());
    }
    now = start + c.due;
    pump.Poll();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), c.result) << request->Error();
    if (c.timeout < Arrivals::DELAY) {
      EXPECT_EQ(request->Error(), "timed out after 0.1 s");
    }
    EXPECT_EQ(pump.Pending(), 0u);
  }
}

TEST_F(WebRequestsTest, BodySizeCapIsEnforcedWhileReceiving) {
  struct Case {
    std::string path;
    std::size_t cap;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"/bytes/262144", 256 * 1024, true},
      {"/bytes/262145", 256 * 1024, false},
      {"/bytes/1000", 999, false},
      {"/endless", 64 * 1024, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = pump.Get(server.Url(c.path), {.timeoutSeconds = 15, .maxBodyBytes = c.cap});
    RunUntilDone(*request);
    if (c.accepted) {
      EXPECT_EQ(request->Result(), WebResult::SUCCESS);
      EXPECT_EQ(request->Text().size(), c.cap);
    } else {
      EXPECT_EQ(request->Result(), WebResult::CONNECTION_ERROR);
      EXPECT_NE(request->Error().find("exceeds the size cap of " + std::to_string(c.cap)), std::string::npos)
          << request->Error();
      EXPECT_LE(request->Text().size(), c.cap);
    }
  }
}

TEST_F(WebRequestsTest, RedirectsAreCheckedAndLimited) {
  auto followed = pump.Get(server.Url("/to-hello"));
  auto outside = pump.Get(server.Url("/to-outside"));
  auto loop = pump.Get(server.Url("/loop"));
  RunUntilDone(*followed);
  RunUntilDone(*outside);
  RunUntilDone(*loop);

  EXPECT_EQ(followed->Result(), WebResult::SUCCESS);
  EXPECT_EQ(followed->Text(), "hello world");

  EXPECT_EQ(outside->Result(), WebResult::CONNECTION_ERROR);
  EXPECT_NE(outside->Error().find("redirect to http://example.com/ refused"), std::string::npos)
      << outside->Error();
  EXPECT_EQ(outside->ResponseCode(), 302);

  EXPECT_EQ(loop->Result(), WebResult::CONNECTION_ERROR);
  EXPECT_NE(loop->Error().find("more than 5 redirects"), std::string::npos) << loop->Error();
  EXPECT_EQ(server.Hits("/loop"), 1 + WebRequests::MAX_REDIRECTS);
}

TEST_F(WebRequestsTest, RefusedUrlFailsAtTheNextPollWithoutBeingOpened) {
  for (const std::string url : {"http://example.com/", "ftp://127.0.0.1/", "not a url"}) {
    SCOPED_TRACE(url);
    auto request = pump.Get(url);
    EXPECT_FALSE(request->IsDone());
    pump.Poll();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), WebResult::CONNECTION_ERROR);
    EXPECT_EQ(request->Error().rfind("not opened: ", 0), 0u) << request->Error();
    EXPECT_EQ(request->ResponseCode(), 0);
  }
}

TEST_F(WebRequestsTest, HttpsToAClosedPortIsAConnectionError) {
  auto request = pump.Get("https://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
  RunUntilDone(*request);
  EXPECT_EQ(request->Result(), WebResult::CONNECTION_ERROR);
  EXPECT_EQ(request->ResponseCode(), 0);
  EXPECT_FALSE(request->Error().empty());
}

TEST_F(WebRequestsTest, NetworkDownFailsNewRequests) {
  WebRequests::SetNetworkDown(true);
  auto down = pump.Get(server.Url("/hello"));
  EXPECT_FALSE(down->IsDone());
  pump.Poll();
  ASSERT_TRUE(down->IsDone());
  EXPECT_EQ(down->Result(), WebResult::CONNECTION_ERROR);
  EXPECT_NE(down->Error().find("network is down"), std::string::npos);

  WebRequests::SetNetworkDown(false);
  auto up = pump.Get(server.Url("/hello"));
  RunUntilDone(*up);
  EXPECT_EQ(up->Result(), WebResult::SUCCESS);
  EXPECT_EQ(server.Hits("/hello"), 1);
}

TEST_F(WebRequestsTest, DestroyingThePumpCancelsRunningRequests) {
  std::shared_ptr<WebRequest> request;
  {
    WebRequests local;
    request = local.Get(server.Url("/hang"));
    local.Poll();
  }
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Result(), WebResult::CONNECTION_ERROR);
}

}  // namespace
}  // namespace engine

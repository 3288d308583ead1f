#pragma once
// The pump of HTTP GET requests: transfers run without blocking over one libcurl multi handle and
// advance only when the runtime calls Poll() (once per frame), where requests also become done.
// With answers on the simulated clock (see Arrivals) an outcome is handed over at the first Poll
// at or after its due time, not before, however early it came; that Poll waits for it when it has
// not come yet.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/UrlPolicy.hpp"
#include "engine/platform/WebRequest.hpp"

namespace engine {

class WebRequests {
 public:
  static constexpr int MAX_REDIRECTS = 5;

  WebRequests();
  // Transfers still running are cancelled and their requests end with a connection error.
  ~WebRequests();
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // Starts a GET. A URL that policy refuses (see UrlPolicy) or a request made while the network is
  // down fails without anything being opened; like every outcome, that shows from the next Poll().
  std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});
  // Advances every transfer without blocking and completes the requests that ended.
  void Poll();
  // Requests started and not yet done.
  std::size_t Pending() const { return transfers_.size() + failed_.size(); }

  // While down, new requests fail with a connection error (requests already running go on).
  static void SetNetworkDown(bool down);
  static bool NetworkDown();

 private:
  struct Transfer;
  struct Outcome {
    WebResult result = WebResult::CONNECTION_ERROR;
    long responseCode = 0;
    std::string error;
  };
  // When an outcome is handed over on the simulated clock; a time-out shorter than the delay of
  // answers comes first and is the outcome whatever the network said.
  struct Due {
    double at = 0.0;
    bool timesOut = false;
  };
  static Due DueOf(double timeoutSeconds);
  static bool IsDue(const Due& due);  // always true on the wall clock
  struct Failed {
    std::shared_ptr<WebRequest> request;
    std::string error;
  };
  // The policy's verdict on a URL that may be opened now; nothing when policy refuses it or the
  // network is down, and the request is then kept to fail at the next Poll().
  std::optional<UrlPolicy::Verdict> Admit(const std::string& url, const std::shared_ptr<WebRequest>& request);
  // Ends the requests Admit refused, each with a connection error and a logged warning.
  void EndRefused();
  static void LogFailure(const std::string& url, const std::string& error);
  static std::string TimedOut(double seconds);
  bool StartHop(Transfer& transfer);
  // Handles the end of one hop: true when the request is now done, false when it follows a redirect.
  bool EndHop(Transfer& transfer, int curlCode);
  // Runs the transfers without blocking and ends the hops that are done.
  void Advance();
  // Ends a transfer with its outcome (natively kept until Deliver hands it over when it is due).
  static void Finish(Transfer& transfer, WebResult result, long responseCode, std::string error);
  void Release(Transfer& transfer);
  static void Deliver(Transfer& transfer);

  void* multi_;  // CURLM, opaque so that this header needs no libcurl
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<Failed> failed_;
};

}  // namespace engine

#pragma once
// The pump of HTTP GET requests: transfers run without blocking over one libcurl multi handle and
// advance only when the runtime calls Poll() (once per frame), where requests also become done.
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
  static void Finish(Transfer& transfer, WebResult result, long responseCode, std::string error);

  void* multi_;  // CURLM, opaque so that this header needs no libcurl
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<Failed> failed_;
};

}  // namespace engine

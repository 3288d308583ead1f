// What both transfer backends (libcurl natively, fetch in the browser) share: the network switch,
// the checks made before anything is opened and the way failures are told.
#include <atomic>
#include <cstdio>

#include "engine/core/Arrivals.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/WebRequests.hpp"

namespace engine {
namespace {

// Atomic so that it can be switched from another thread; shared by every WebRequests object.
std::atomic<bool> networkDown{false};

}  // namespace

void WebRequests::SetNetworkDown(bool down) {
  networkDown.store(down);
}

bool WebRequests::NetworkDown() {
  return networkDown.load();
}

std::optional<UrlPolicy::Verdict> WebRequests::Admit(const std::string& url,
                                                     const std::shared_ptr<WebRequest>& request) {
  // Policy comes first, so a refused URL reports the policy's reason even while the network is
  // down.
  UrlPolicy::Verdict verdict = UrlPolicy::Check(url);
  if (!verdict.allowed) {
    failed_.push_back({request, "not opened: " + verdict.reason});
    return std::nullopt;
  }
  if (NetworkDown()) {
    failed_.push_back({request, "the network is down"});
    return std::nullopt;
  }
  return verdict;
}

void WebRequests::EndRefused() {
  // The error is logged before it is moved into the request; the list is cleared last so that no
  // request ends twice.
  for (auto& failed : failed_) {
    LogFailure(failed.request->Url(), failed.error);
    failed.request->Finish(WebResult::CONNECTION_ERROR, 0, std::move(failed.error), {});
  }
  failed_.clear();
}

WebRequests::Due WebRequests::DueOf(double timeoutSeconds) {
  if (!Arrivals::Simulated()) return {};
  // A time-out equal to the delay still lets the answer win: only a shorter one times out.
  return {Arrivals::DueAt(timeoutSeconds), timeoutSeconds < Arrivals::DELAY};
}

bool WebRequests::IsDue(const Due& due) {
  return !Arrivals::Simulated() || Arrivals::Now() >= due.at;
}

void WebRequests::LogFailure(const std::string& url, const std::string& error) {
  Log::Warning("WebRequest: GET " + url + " failed: " + error);
}

std::string WebRequests::TimedOut(double seconds) {
  char text[64];
  // %g drops trailing zeros: 10.0 reads "timed out after 10 s" and 0.25 ends in "0.25 s".
  std::snprintf(text, sizeof text, "timed out after %g s", seconds);
  return text;
}

}  // namespace engine

// What both transfer backends (libcurl natively, fetch in the browser) share: the network switch
// and the checks made before anything is opened.
#include <atomic>

#include "engine/platform/WebRequests.hpp"

namespace engine {
namespace {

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

}  // namespace engine

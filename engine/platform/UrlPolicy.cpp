#include "engine/platform/UrlPolicy.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <strings.h>

#include <memory>

namespace engine {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::string Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
  std::string result = text;
  curl_free(text);
  return result;
}

UrlPolicy::Verdict Refused(std::string url, std::string reason) {
  UrlPolicy::Verdict verdict;
  verdict.url = std::move(url);
  verdict.reason = std::move(reason);
  return verdict;
}

}  // namespace

bool UrlPolicy::IsLoopbackHost(std::string_view host) {
  if (host.size() == 9 && ::strncasecmp(host.data(), "localhost", 9) == 0) return true;
  if (host == "[::1]") return true;
  std::string text(host);
  in_addr address{};
  if (::inet_pton(AF_INET, text.c_str(), &address) != 1) return false;
  return (ntohl(address.s_addr) >> 24) == 127;
}

UrlPolicy::Verdict UrlPolicy::Check(std::string_view url) {
  std::string text(url);
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
#ifdef __EMSCRIPTEN__
  // The browser build's libcurl is only a URL parser without TLS, so it knows no https by itself;
  // the scheme is checked below either way.
  constexpr unsigned FLAGS = CURLU_NON_SUPPORT_SCHEME;
#else
  constexpr unsigned FLAGS = 0;
#endif
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), FLAGS) != CURLUE_OK)
    return Refused(text, "not a valid absolute URL");
  std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
  std::string host = Part(parsed.get(), CURLUPART_HOST);
  if (host.empty()) return Refused(text, "the URL names no host");
  Verdict verdict;
  verdict.url = Part(parsed.get(), CURLUPART_URL);
  if (scheme == "https") {
    verdict.allowed = true;
  } else if (scheme == "http" && IsLoopbackHost(host)) {
    verdict.allowed = true;
    verdict.loopbackHttp = true;
  } else {
    verdict.reason = "only https URLs may be opened (plain http only to loopback addresses)";
  }
  return verdict;
}

UrlPolicy::Verdict UrlPolicy::CheckRedirect(const Verdict& from, std::string_view to) {
  Verdict verdict = Check(to);
  if (verdict.loopbackHttp && !from.loopbackHttp) {
    verdict.allowed = false;
    verdict.reason = "a redirect from https may lead only to https";
  }
  return verdict;
}

}  // namespace engine

#include "engine/platform/UrlPolicy.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <strings.h>

#include <cctype>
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

// Goes by the return code, so a part that is present but empty counts as present; Part gives an
// empty string in both cases.
bool Has(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  CURLUcode code = curl_url_get(url, part, &text, 0);
  curl_free(text);
  return code == CURLUE_OK;
}

// A host written as a number (dotted, hexadecimal, octal or one integer) rather than a name: its
// last label is numeric, which no top-level domain is. IPv6 literals are in brackets.
bool IsAddressLiteral(std::string host) {
  if (!host.empty() && host.front() == '[') return true;
  // The root dot is dropped so that "127.0.0.1." is judged by its last label, "1", and not by an
  // empty one.
  if (!host.empty() && host.back() == '.') host.pop_back();
  // A host without dots is its own last label, which catches single integers such as 2130706433.
  std::string last = host.substr(host.rfind('.') == std::string::npos ? 0 : host.rfind('.') + 1);
  if (last.empty()) return true;
  // At least one character must follow the prefix. A bare "0x" takes the decimal branch, where the
  // x makes it a name.
  bool hex = last.size() > 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X');
  for (std::size_t i = hex ? 2 : 0; i < last.size(); ++i)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(last[i]))
              : std::isdigit(static_cast<unsigned char>(last[i]))))
      return false;
  return true;
}

// Whether a host name is plain ASCII letters, digits and hyphens in non-empty labels between dots
// (a trailing dot allowed). Anything else (full-width letters and digits, the other dots of IDNA,
// percent escapes, Unicode letters) a browser's URL parser may map onto another host, such as
// this machine, before it connects.
bool IsPlainHostName(const std::string& host) {
  std::string name = !host.empty() && host.back() == '.' ? host.substr(0, host.size() - 1) : host;
  std::size_t label = 0;
  for (char c : name) {
    if (c == '.') {
      if (label == 0) return false;
      label = 0;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') {
      if (++label > 63) return false;
    } else {
      return false;
    }
  }
  return label > 0;
}

// Names that resolve to this machine on common systems.
bool NamesThisMachine(const std::string& lower) {
  static constexpr const char* NAMES[] = {"localhost", "localhost.localdomain", "ip6-localhost",
                                          "ip6-loopback"};
  for (const char* name : NAMES)
    if (lower == name) return true;
  return lower.size() > 10 && lower.ends_with(".localhost");
}

UrlPolicy::Verdict Refused(std::string url, std::string reason) {
  UrlPolicy::Verdict verdict;
  verdict.url = std::move(url);
  verdict.reason = std::move(reason);
  return verdict;
}

// Whether a host name's last label is one of the top-level names reserved for documentation and
// testing, which the public name system never delegates.
bool IsReservedName(std::string host) {
  if (!host.empty() && host.back() == '.') host.pop_back();
  std::string last = host.substr(host.rfind('.') == std::string::npos ? 0 : host.rfind('.') + 1);
  for (const char* reserved : {"example", "invalid", "test"})
    if (::strcasecmp(last.c_str(), reserved) == 0) return true;
  return false;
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
  verdict.reservedName = IsReservedName(host);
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

UrlPolicy::Verdict UrlPolicy::CheckLink(std::string_view url) {
  std::string text(url);
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    return Refused(text, "not a valid absolute URL");
  if (Part(parsed.get(), CURLUPART_SCHEME) != "https") return Refused(text, "only https links may be opened");
  if (Has(parsed.get(), CURLUPART_USER) || Has(parsed.get(), CURLUPART_PASSWORD))
    return Refused(text, "the link carries credentials");
  std::string host = Part(parsed.get(), CURLUPART_HOST);
  if (host.empty()) return Refused(text, "the URL names no host");
  if (IsAddressLiteral(host)) return Refused(text, "the link names an address, not a host name");
  if (!IsPlainHostName(host))
    return Refused(text, "the link's host is not plain ASCII letters, digits, hyphens and dots");
  std::string name = host.back() == '.' ? host.substr(0, host.size() - 1) : host;
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (NamesThisMachine(lower)) return Refused(text, "the link points at this machine");
  Verdict verdict;
  verdict.allowed = true;
  verdict.url = Part(parsed.get(), CURLUPART_URL);
  return verdict;
}

// A step from https to loopback http is refused, while loopback http may lead to either. When
// following a chain, pass the verdict of the latest hop: once it is https, later hops cannot drop
// back to http.
UrlPolicy::Verdict UrlPolicy::CheckRedirect(const Verdict& from, std::string_view to) {
  Verdict verdict = Check(to);
  if (verdict.loopbackHttp && !from.loopbackHttp) {
    verdict.allowed = false;
    verdict.reason = "a redirect from https may lead only to https";
  }
  return verdict;
}

}  // namespace engine

#pragma once
// Which URLs the runtime may fetch: https anywhere, plain http only to this machine (loopback), so
// that tests can talk to a local server while nothing else travels unencrypted; and which links
// from outside may be opened for the player (stricter, see CheckLink).
#include <string>
#include <string_view>

namespace engine {

class UrlPolicy {
 public:
  struct Verdict {
    bool allowed = false;
    bool loopbackHttp = false;  // plain http to a loopback host
    std::string url;            // the URL as parsed (normalised), to be opened instead of the input
    std::string reason;         // why it was refused
    // The host is under a top-level name reserved never to resolve ("example", "invalid", "test"):
    // no request to it can reach a server.
    bool reservedName = false;
  };

  static Verdict Check(std::string_view url);
  // Whether a link that came from outside (a server reply) may be opened for the player: https to
  // a named host only, spelt in plain ASCII letters, digits, hyphens and dots (so no form a browser
  // reads as another host: full-width, other dots, escapes); no credentials, no address literals
  // (so no loopback, private or link-local address in any spelling), not this machine by name.
  static Verdict CheckLink(std::string_view url);
  // Whether a redirect from a URL with verdict `from` to `to` may be followed: https targets always,
  // loopback http targets only from loopback http, so a remote server cannot point us at this machine.
  static Verdict CheckRedirect(const Verdict& from, std::string_view to);
  // "localhost", 127.0.0.0/8 in dotted form, or [::1] (as the host part of a URL).
  static bool IsLoopbackHost(std::string_view host);
};

}  // namespace engine

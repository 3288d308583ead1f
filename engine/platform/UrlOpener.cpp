/*
 * Checks a link first, records the request with the outcome, and only then logs it and hands it
 * on, so refused links are recorded too. The recorder and the handler are function-local statics,
 * built on first use.
 */
#include "engine/platform/UrlOpener.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/UrlPolicy.hpp"

namespace engine {

RecordedCalls& UrlOpener::Recorded() {
  static RecordedCalls calls("url");
  return calls;
}

UrlOpener::Handler& UrlOpener::CurrentHandler() {
  static Handler handler;
  return handler;
}

bool UrlOpener::Open(std::string_view url) {
  UrlPolicy::Verdict verdict = UrlPolicy::CheckLink(url);
  Recorded().Record("OpenURL", {{"url", std::string(url)}, {"opened", verdict.allowed}});
  if (!verdict.allowed) {
    Log::Warning("OpenURL: refused to open \"" + std::string(url) + "\": " + verdict.reason);
    return false;
  }
  Log::Info("OpenURL: " + verdict.url);
  // The handler receives the URL as the parser reassembled it, not the caller's text. With no
  // handler set, an allowed link still returns true.
  if (CurrentHandler()) CurrentHandler()(verdict.url);
  return true;
}

}  // namespace engine

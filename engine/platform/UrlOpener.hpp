#pragma once
// Opens links that come from outside (server replies, templates) with the platform's URL handler,
// only when they are https to a named host (UrlPolicy::CheckLink). In a window
// the handler hands the link to the desktop; headless it only records. Every request is recorded
// with whether it was opened.
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/RecordedCalls.hpp"

namespace engine {

class UrlOpener {
 public:
  using Handler = std::function<void(const std::string& url)>;

  // True when the link was allowed and handed on.
  static bool Open(std::string_view url);
  // Where allowed links go (the window backend sets the desktop's opener); none by default.
  static void SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

  static const std::deque<RecordedCall>& Calls() { return Recorded().Calls(); }
  static nlohmann::ordered_json CallsJson() { return Recorded().ToJson(); }
  static void ClearCalls() { Recorded().Clear(); }

 private:
  static RecordedCalls& Recorded();
  static Handler& CurrentHandler();
};

}  // namespace engine

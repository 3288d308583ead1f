/*
 * Converts between platform names and codes through one table, so both directions use the same
 * spellings.
 */
#include "engine/core/Application.hpp"

namespace engine {

namespace {
struct Named {
  std::string_view name;
  RuntimePlatform platform;
};
constexpr Named NAMES[] = {{"android", RuntimePlatform::ANDROID},
                           {"ios", RuntimePlatform::IPHONE},
                           {"windows-editor", RuntimePlatform::WINDOWS_EDITOR},
                           {"mac-editor", RuntimePlatform::OSX_EDITOR},
                           {"desktop", RuntimePlatform::DESKTOP}};
}  // namespace

// The match is exact and case-sensitive; `out` keeps its value when nothing matches.
bool Application::ParsePlatform(std::string_view text, RuntimePlatform& out) {
  for (const auto& n : NAMES)
    if (n.name == text) {
      out = n.platform;
      return true;
    }
  return false;
}

// The returned pointer is a valid C string because each table name views a whole literal.
const char* Application::PlatformName(RuntimePlatform platform) {
  for (const auto& n : NAMES)
    if (n.platform == platform) return n.name.data();
  return "unknown";
}

}  // namespace engine

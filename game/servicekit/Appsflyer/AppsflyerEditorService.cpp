/*
 * Replaces both event methods of the base with log output, so the session start from Init also
 * ends up in the log.
 */
#include "game/servicekit/Appsflyer/AppsflyerEditorService.hpp"

#include <string>

#include "engine/core/Log.hpp"

namespace Velimoro::PylonKit::Appsflyer {

void AppsflyerEditorService::Init(std::string_view, std::string_view) {
  LogEvent("af_open_session");
}

void AppsflyerEditorService::LogEvent(std::string_view eventName) {
  engine::Log::Info("[Editor] LogEvent " + std::string(eventName));
}

void AppsflyerEditorService::LogEvent(std::string_view, const Core::Analytics::ParameterMap& param) {
  std::string line = "[Editor] LogEvent params: ";
  // Each pair keeps its trailing separator: a key "level" with text "a" adds "level=a, ".
  for (const auto& [key, value] : param)
    line += key + "=" + Core::Analytics::ParameterMap::Text(value) + ", ";
  engine::Log::Info(line);
}

}  // namespace Velimoro::PylonKit::Appsflyer

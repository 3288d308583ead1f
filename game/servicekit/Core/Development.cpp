/*
 * Filters log messages through one shared switch and maps each kind to an engine log level.
 */
#include "game/servicekit/Core/Development.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace Velimoro::PylonKit::Core {

void Development::SetActiveLog(bool isActive) {
  // SetActiveLog(false) in a debug build therefore still leaves the switch on.
  isActiveLog = isActive || engine::Application::IsDebugBuild();
}

void Development::Log(std::string_view s, LogType type) {
  if (!isActiveLog) return;
  switch (type) {
    case LogType::ASSERT:
      return;
    case LogType::WARNING:
      engine::Log::Warning(s);
      return;
    case LogType::INFO:
      engine::Log::Info(s);
      return;
    case LogType::ERROR:
    case LogType::EXCEPTION:
      // Leaves the switch for the error line below, as values outside the enum do.
      break;
  }
  engine::Log::Error(s);
}

}  // namespace Velimoro::PylonKit::Core

#pragma once
// The kit's switchable log.
#include <string_view>

namespace Velimoro::PylonKit::Core {

enum class LogType { ERROR = 0, ASSERT = 1, WARNING = 2, INFO = 3, EXCEPTION = 4 };

class Development {
 public:
  static inline bool isActiveLog = true;

  // A debug build keeps logging on whatever is asked.
  static void SetActiveLog(bool isActive);
  // Nothing while logging is off. Errors, exceptions and unknown types write error lines,
  // warnings warning lines, information information lines; assertions write nothing.
  static void Log(std::string_view s, LogType type);
};

}  // namespace Velimoro::PylonKit::Core

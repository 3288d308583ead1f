#pragma once
// The runtime's log sink: every module and the game write their lines here.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::INFO, text); }
  static void Warning(std::string_view text) { Write(LogLevel::WARNING, text); }
  static void Error(std::string_view text) { Write(LogLevel::ERROR, text); }
  static void Write(LogLevel level, std::string_view text);

  // Whether lines are echoed to stderr (on by default; tests and the harness may turn it off).
  static void Echo(bool on);
  // The most recent lines (at most MAX_KEPT), oldest first, for the state dump.
  static std::vector<LogLine> Recent();

  static constexpr std::size_t MAX_KEPT = 20000;
};

// Collects every line written while it lives; tests use it to assert on the log.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  // Lines of one level only.
  std::vector<std::string> Texts(LogLevel level) const;
  // Whether some line contains the fragment.
  bool Contains(std::string_view fragment) const;
  std::size_t Count(std::string_view fragment) const;

 private:
  friend class Log;
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

const char* LogLevelName(LogLevel level);

}  // namespace engine

/*
 * Write sends each line to stderr, to a bounded history and to every registered LogCapture, all
 * under the sink's mutex. A capture registers its own address when built and removes it when
 * destroyed, so it sees just the lines written in between. Each capture guards its lines with a
 * second mutex, so reading one does not hold up the whole sink.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <deque>

namespace engine {
namespace {

struct Sink {
  std::mutex mutex;
  bool echo = true;
  std::deque<LogLine> recent;
  std::vector<LogCapture*> captures;
};

// Built on first use, so code that logs during static initialisation still finds a working sink.
Sink& TheSink() {
  static Sink sink;
  return sink;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::INFO:
      return "info";
    case LogLevel::WARNING:
      return "warning";
    case LogLevel::ERROR:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  if (sink.echo)
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  sink.recent.push_back({level, std::string(text)});
  if (sink.recent.size() > MAX_KEPT) sink.recent.pop_front();
  for (LogCapture* capture : sink.captures) {
    // Locks are taken in the order sink, then capture; taking them the other way round elsewhere
    // could deadlock.
    std::lock_guard captureLock(capture->mutex_);
    capture->lines_.push_back({level, std::string(text)});
  }
}

void Log::Echo(bool on) {
  std::lock_guard lock(TheSink().mutex);
  TheSink().echo = on;
}

std::vector<LogLine> Log::Recent() {
  std::lock_guard lock(TheSink().mutex);
  return {TheSink().recent.begin(), TheSink().recent.end()};
}

LogCapture::LogCapture() {
  std::lock_guard lock(TheSink().mutex);
  TheSink().captures.push_back(this);
}

LogCapture::~LogCapture() {
  // Waits for a Write in progress, which may still be appending to this capture.
  std::lock_guard lock(TheSink().mutex);
  auto& captures = TheSink().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& line : lines_)
    if (line.level == level) out.push_back(line.text);
  return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

// An empty fragment matches every line. Contains relies on the lock taken here, as the mutex is
// not recursive.
std::size_t LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace engine

#pragma once
// Stand-in of the mobile analytics SDK: the asynchronous dependency check and events with one
// parameter. Nothing leaves the machine: every call is recorded in memory and appended to a journal
// (the application passes RecordedCalls::DataJournal(), events.jsonl in the data directory).
//
// Like the real SDK, the dependency check completes on a worker thread and its continuation runs
// there, so whatever the continuation writes must be safe to read from the main thread. With answers
// on the simulated clock (see Arrivals) the check runs at its due frame, and that frame waits for it.
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/platform/RecordedCalls.hpp"

namespace engine {

enum class DependencyStatus {
  AVAILABLE = 0,
  UNAVAILABLE_DISABLED,
  UNAVAILABLE_INVALID,
  UNAVAILABLE_MISSING,
  UNAVAILABLE_PERMISSION,
  UNAVAILABLE_UPDATE_REQUIRED,
  UNAVAILABLE_UPDATING,
  UNAVAILABLE_OTHER,
};

const char* DependencyStatusName(DependencyStatus status);

class MobileAnalytics : public System {
 public:
  using Continuation = std::function<void(DependencyStatus)>;

  // An empty `journal` keeps the calls in memory only.
  explicit MobileAnalytics(std::filesystem::path journal);
  // Waits for the checks still running.
  ~MobileAnalytics() override;
  MobileAnalytics(const MobileAnalytics&) = delete;
  MobileAnalytics& operator=(const MobileAnalytics&) = delete;

  // The stand-in of the current runtime, or null when the application runs without one.
  static MobileAnalytics* Current();

  // Starts the check on a worker thread; the continuation runs on that thread with the result.
  void CheckAndFixDependenciesAsync(Continuation continuation);
  // What checks started from now on report (AVAILABLE unless told otherwise).
  void CheckResult(DependencyStatus status);
  // Blocks until every check started so far has run its continuation (main thread).
  void WaitForChecks();
  // Runs the checks whose simulated answer is due.
  void Input() override;

  void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue);

  const std::deque<RecordedCall>& Calls() const { return calls_.Calls(); }
  nlohmann::ordered_json CallsJson() const { return calls_.ToJson(); }

 private:
  RecordedCalls calls_;
  DependencyStatus result_ = DependencyStatus::AVAILABLE;
  std::vector<std::thread> workers_;  // started and touched on the main thread only
  struct Due {
    std::function<void()> check;
    double at;
  };
  std::vector<Due> due_;  // checks waiting for their simulated answer
};

}  // namespace engine

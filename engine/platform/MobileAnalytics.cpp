/*
 * Records analytics calls and answers dependency checks by one of three routes: queued for a
 * simulated due time, run on a worker thread, or run inline where threads cannot start. Queued
 * checks stay in due_ until Input finds their time reached, while worker threads stay in workers_
 * until WaitForChecks joins them.
 */
#include "engine/platform/MobileAnalytics.hpp"

#include <exception>

#include "engine/core/Arrivals.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Threads.hpp"

namespace engine {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::AVAILABLE:
      return "AVAILABLE";
    case DependencyStatus::UNAVAILABLE_DISABLED:
      return "UNAVAILABLE_DISABLED";
    case DependencyStatus::UNAVAILABLE_INVALID:
      return "UNAVAILABLE_INVALID";
    case DependencyStatus::UNAVAILABLE_MISSING:
      return "UNAVAILABLE_MISSING";
    case DependencyStatus::UNAVAILABLE_PERMISSION:
      return "UNAVAILABLE_PERMISSION";
    case DependencyStatus::UNAVAILABLE_UPDATE_REQUIRED:
      return "UNAVAILABLE_UPDATE_REQUIRED";
    case DependencyStatus::UNAVAILABLE_UPDATING:
      return "UNAVAILABLE_UPDATING";
    case DependencyStatus::UNAVAILABLE_OTHER:
      return "UNAVAILABLE_OTHER";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "UNAVAILABLE_OTHER";
}

MobileAnalytics::MobileAnalytics(std::filesystem::path journal) : calls_("analytics", std::move(journal)) {}

MobileAnalytics::~MobileAnalytics() {
  // Destroying a std::thread that is still joinable terminates the process, so the workers are
  // joined before the members go.
  WaitForChecks();
}

MobileAnalytics* MobileAnalytics::Current() {
  return Runtime::HasCurrent() ? Runtime::Current().GetSystem<MobileAnalytics>() : nullptr;
}

void MobileAnalytics::CheckAndFixDependenciesAsync(Continuation continuation) {
  calls_.Record("CheckAndFixDependenciesAsync");
  // Copied now, so a later CheckResult leaves this check's answer alone and the worker never reads
  // result_.
  DependencyStatus status = result_;
  auto check = [status, continuation = std::move(continuation)] {
    if (!continuation) return;
    // An exception escaping a thread's function would terminate the process, so it ends here as a
    // log entry.
    try {
      continuation(status);
    } catch (const std::exception& e) {
      Log::Error(std::string("Mobile analytics: the dependency check's continuation failed: ") + e.what());
    } catch (...) {
      Log::Error("Mobile analytics: the dependency check's continuation failed");
    }
  };
  if (Arrivals::Simulated())
    due_.push_back({std::move(check), Arrivals::DueAt(Arrivals::DELAY)});
  else if (CAN_START_THREADS)
    workers_.emplace_back(std::move(check));
  else
    check();
}

void MobileAnalytics::Input() {
  // Due checks leave due_ before any of them runs, so a continuation that queues another check
  // cannot disturb the erase_if pass.
  std::vector<std::function<void()>> ready;
  std::erase_if(due_, [&](Due& due) {
    if (Arrivals::Now() < due.at) return false;
    ready.push_back(std::move(due.check));
    return true;
  });
  // Still on a worker thread, as the SDK's answer would be; the frame waits for it.
  for (auto& check : ready)
    if (CAN_START_THREADS)
      std::thread(std::move(check)).join();
    else
      check();
}

void MobileAnalytics::CheckResult(DependencyStatus status) {
  result_ = status;
}

void MobileAnalytics::WaitForChecks() {
  for (auto& worker : workers_) worker.join();
  // Drops the joined handles, since joining one again would throw.
  workers_.clear();
}

void MobileAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                               const std::string& parameterValue) {
  calls_.Record("LogEvent",
                {{"name", name}, {"parameterName", parameterName}, {"parameterValue", parameterValue}});
}

}  // namespace engine

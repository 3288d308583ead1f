#include "engine/core/Assert.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

void AbortWithReport(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

// Any thread may break an invariant (the mixer runs on the audio thread, bands on the pool's).
std::atomic<AssertHandler> handler{AbortWithReport};

}  // namespace

AssertHandler SetAssertHandler(AssertHandler next) {
  return handler.exchange(next ? next : AbortWithReport);
}

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  handler.load()(condition, message, file, line);
}

}  // namespace engine

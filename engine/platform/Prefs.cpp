/*
 * Keeps one process-wide atomic pointer to the store in use; Store() reads it on each call and
 * falls back to a function-local static store while it is null.
 */
#include "engine/platform/Prefs.hpp"

#include <atomic>

namespace engine {
namespace {

std::atomic<PrefsStore*> current{nullptr};

PrefsStore& MemoryStore() {
  static PrefsStore store;
  return store;
}

}  // namespace

void Prefs::Use(PrefsStore* store) {
  current.store(store);
}

PrefsStore& Prefs::Store() {
  PrefsStore* store = current.load();
  return store != nullptr ? *store : MemoryStore();
}

}  // namespace engine

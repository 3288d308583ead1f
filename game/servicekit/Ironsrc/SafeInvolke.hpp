#pragma once
// Calls a listener of an ad unit so that its failure never reaches the SDK: an exception is
// caught and logged as "Ads Analytics error: " with its message, and the caller carries on.
#include <exception>
#include <string>
#include <type_traits>

#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"

namespace Velimoro::PylonKit::Ironsrc {

template <class... Args>
void SafeInvolke(const engine::Event<Args...>& action, std::type_identity_t<Args>... args) {
  if (action.Empty()) return;
  try {
    action.Invoke(args...);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Ads Analytics error: ") + e.what());
  } catch (...) {
    engine::Log::Error("Ads Analytics error: unknown exception");
  }
}

}  // namespace Velimoro::PylonKit::Ironsrc

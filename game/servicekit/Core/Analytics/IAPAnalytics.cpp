/*
 * Sends a purchase event with four parameters taken from the stored context, which must be filled
 * in before the call.
 */
#include "game/servicekit/Core/Analytics/IAPAnalytics.hpp"

#include "engine/core/Log.hpp"
#include "game/servicekit/Core/Analytics/IAnalytics.hpp"
#include "game/servicekit/Core/Bootstrap.hpp"

namespace Velimoro::PylonKit::Core::Analytics {

void IAPAnalytics::LogEvent(std::string_view eventName) {
  // Looked up on every call, so a provider registered later is picked up; until then the event is
  // dropped with an error.
  auto* provider = Bootstrap::GetService<IAnalytics>();
  if (!provider) {
    engine::Log::Error("Analytics Service is not available");
    return;
  }
  ParameterMap param{{"item_source", ParameterMap::Of(m_context.ItemSource)},
                     {"screen", ParameterMap::Of(m_context.Screen)},
                     {"order", ParameterMap::Of(m_context.Order)},
                     {"package", ParameterMap::Of(m_context.Package)}};
  provider->LogEvent(eventName, param);
}

}  // namespace Velimoro::PylonKit::Core::Analytics

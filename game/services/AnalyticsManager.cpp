/*
 * Packs parameter names and values into a ParameterMap and hands it with the event name to the
 * AppsflyerService, which is looked up again on each call. The form with two parameters checks its
 * names before building the map.
 */
#include "game/services/AnalyticsManager.hpp"

#include "game/core/KVX.hpp"
#include "game/servicekit/Appsflyer/AppsflyerService.hpp"
#include "game/servicekit/Core/Analytics/ParameterMap.hpp"
#include "game/servicekit/Core/Bootstrap.hpp"

namespace game {
namespace {

using Velimoro::PylonKit::Appsflyer::AppsflyerService;
using Velimoro::PylonKit::Core::Bootstrap;
using Velimoro::PylonKit::Core::Analytics::ParameterMap;

}  // namespace

void AnalyticsManager::SendAppsFlyerAnalytics(const std::string& eventName, const std::string& paramName01,
                                              const std::string& progression01) {
  ParameterMap param;
  param.Set(paramName01, progression01);
  if (auto* service = Bootstrap::GetService<AppsflyerService>()) service->LogEvent(eventName, param);
}

void AnalyticsManager::SendAppsFlyerAnalytics(const std::string& eventName, const std::string& paramName01,
                                              const std::string& progression01,
                                              const std::string& paramName02,
                                              const std::string& progression02) {
  auto* service = Bootstrap::GetService<AppsflyerService>();
  // Leaving here first means the error about equal names is logged only when there is a service to
  // send to.
  if (!service) return;
  // With "level" as both names, two values would compete for one key, so the whole event is
  // dropped instead of being sent incomplete.
  if (paramName01 == paramName02) {
    KVX::LogError("SendAppsFlyerAnalytics: the parameter \"" + paramName01 + "\" of " + eventName +
                  " is given twice; the event is not sent");
    return;
  }
  ParameterMap param;
  param.Set(paramName01, progression01);
  param.Set(paramName02, progression02);
  service->LogEvent(eventName, param);
}

}  // namespace game

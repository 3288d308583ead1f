#pragma once
// The attribution service in the editors: nothing reaches the SDK; events go to the log.
#include <string_view>

#include "game/servicekit/Appsflyer/AppsflyerService.hpp"

namespace Velimoro::PylonKit::Appsflyer {

class AppsflyerEditorService : public AppsflyerService {
 public:
  // Only logs the session start; the service stays uninitialised.
  void Init(std::string_view devKey, std::string_view ituneId) override;
  void AppsFlyerTrackerCallbacks() override { LogEvent("af_editor_conversion"); }
  // "[Editor] LogEvent " and the name.
  void LogEvent(std::string_view eventName) override;
  // "[Editor] LogEvent params: " and "key=value, " for every parameter; the name is left out.
  void LogEvent(std::string_view eventName, const Core::Analytics::ParameterMap& param) override;
};

}  // namespace Velimoro::PylonKit::Appsflyer

#include "engine/platform/sdk/AttributionSdk.hpp"

namespace engine {

AttributionSdk::AttributionSdk(std::filesystem::path journal) : calls_("attribution", std::move(journal)) {}

AttributionSdk* AttributionSdk::Current() {
  return Runtime::HasCurrent() ? Runtime::Current().GetSystem<AttributionSdk>() : nullptr;
}

void AttributionSdk::SetDevKey(const std::string& devKey) {
  devKey_ = devKey;
  calls_.Record("SetDevKey");
}

void AttributionSdk::SetAppId(const std::string& appId) {
  appId_ = appId;
  calls_.Record("SetAppId", {{"appId", appId}});
}

void AttributionSdk::Init(const std::string& devKey, const std::string& callbackObject) {
  devKey_ = devKey;
  initialized_ = true;
  calls_.Record("Init", {{"callbackObject", callbackObject}});
}

void AttributionSdk::LoadConversionData(const std::string& callbackObject) {
  calls_.Record("LoadConversionData", {{"callbackObject", callbackObject}});
}

void AttributionSdk::GetConversionData() {
  calls_.Record("GetConversionData");
}

void AttributionSdk::TrackAppLaunch() {
  calls_.Record("TrackAppLaunch");
}

void AttributionSdk::TrackEvent(const std::string& eventName, const TextParams& values) {
  // Starts as an object so that no values record as {} rather than null. A repeated key keeps its
  // first place but takes the last value: a=1, b=2, a=3 gives {a:3, b:2}.
  auto map = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) map[key] = value;
  calls_.Record("TrackEvent", {{"eventName", eventName}, {"values", map}});
}

}  // namespace engine

#pragma once
// Stand-in of the mobile attribution SDK: developer key, application id, initialisation with the
// name of the object that receives its callbacks, conversion data, launch and event tracking.
// Nothing leaves the machine: every call is recorded in memory and appended to a journal (the
// application passes RecordedCalls::DataJournal(), events.jsonl in the data directory). The developer key is
// kept for tests but never recorded, journalled or logged.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/platform/RecordedCalls.hpp"

namespace engine {

class AttributionSdk : public System {
 public:
  // Event values, in the order they were added.
  using TextParams = std::vector<std::pair<std::string, std::string>>;

  // An empty `journal` keeps the calls in memory only.
  explicit AttributionSdk(std::filesystem::path journal);

  // The stand-in of the current runtime, or null when the application runs without one.
  static AttributionSdk* Current();

  void SetDevKey(const std::string& devKey);
  void SetAppId(const std::string& appId);
  void Init(const std::string& devKey, const std::string& callbackObject);
  // Android: conversion data go to the named callback receiver.
  void LoadConversionData(const std::string& callbackObject);
  // iOS: conversion data are fetched for the SDK's own delegate.
  void GetConversionData();
  void TrackAppLaunch();
  void TrackEvent(const std::string& eventName, const TextParams& values);

  bool IsInitialized() const { return initialized_; }
  const std::string& DevKey() const { return devKey_; }
  const std::string& AppId() const { return appId_; }

  const std::deque<RecordedCall>& Calls() const { return calls_.Calls(); }
  nlohmann::ordered_json CallsJson() const { return calls_.ToJson(); }

 private:
  RecordedCalls calls_;
  std::string devKey_;
  std::string appId_;
  bool initialized_ = false;
};

}  // namespace engine

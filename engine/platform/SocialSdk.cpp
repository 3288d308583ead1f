/*
 * Init only stores its two callbacks; the next Animate settles the initialised state and then runs
 * the init callback. Runtime pauses arrive separately and go through GameShown to the visibility
 * callback.
 */
#include "engine/platform/SocialSdk.hpp"

namespace engine {

SocialSdk::SocialSdk(Runtime& runtime, std::filesystem::path journal)
    : calls_("social", std::move(journal)), self_(std::make_shared<SocialSdk*>(this)) {
  runtime.OnPause([weak = std::weak_ptr<SocialSdk*>(self_)](bool paused) {
    if (auto self = weak.lock()) (*self)->GameShown(!paused);
  });
}

SocialSdk* SocialSdk::Current() {
  return Runtime::HasCurrent() ? Runtime::Current().GetSystem<SocialSdk>() : nullptr;
}

void SocialSdk::Init(InitCallback onInitComplete, VisibilityCallback onVisibility) {
  calls_.Record("Init");
  pendingInit_ = std::move(onInitComplete);
  initPending_ = true;
  onVisibility_ = std::move(onVisibility);
}

void SocialSdk::ActivateApp() {
  calls_.Record("ActivateApp");
}

void SocialSdk::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                            const nlohmann::ordered_json& parameters) {
  nlohmann::ordered_json valueJson = nullptr;
  // Without a value the entry stays null, so the recorded call has the same three keys either way.
  if (valueToSum) valueJson = *valueToSum;
  calls_.Record("LogAppEvent",
                {{"logEvent", logEvent}, {"valueToSum", valueJson}, {"parameters", parameters}});
}

void SocialSdk::GameShown(bool shown) {
  if (!onVisibility_) return;
  calls_.Record("VisibilityChanged", {{"isGameShown", shown}});
  // A copy is called because the callback may itself call Init, which replaces onVisibility_ while
  // it runs.
  auto callback = onVisibility_;
  callback(shown);
}

void SocialSdk::Animate() {
  if (!initPending_) return;
  initPending_ = false;
  // Success is sticky: a later Init that fails does not reset it.
  initialized_ = initialized_ || initSucceeds_;
  // The pending state is cleared before the call, so a callback that calls Init again queues a new
  // request for the next frame.
  auto callback = std::move(pendingInit_);
  pendingInit_ = nullptr;
  if (callback) callback();
}

}  // namespace engine

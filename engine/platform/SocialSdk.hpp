#pragma once
// Stand-in of the social SDK: initialisation with an init callback and a visibility callback, app
// activation and app events. Nothing leaves the machine: every call is recorded in memory and
// appended to a journal (the application passes RecordedCalls::DataJournal()).
//
// It is a runtime system: initialisation completes on the next frame (Animate), never inside Init.
// Whether it succeeds is decided by InitSucceeds (yes by default). The application pause of the
// runtime (in a window: losing focus or minimising) reaches the visibility callback as "the game
// is hidden", the return as "the game is shown".
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/platform/RecordedCalls.hpp"

namespace engine {

class SocialSdk : public System {
 public:
  using InitCallback = std::function<void()>;
  using VisibilityCallback = std::function<void(bool isGameShown)>;

  // Listens to `runtime`'s application pause; an empty `journal` keeps the calls in memory only.
  SocialSdk(Runtime& runtime, std::filesystem::path journal);

  // The stand-in of the current runtime, or null when the application runs without one.
  static SocialSdk* Current();

  bool IsInitialized() const { return initialized_; }
  void Init(InitCallback onInitComplete, VisibilityCallback onVisibility);
  void ActivateApp();
  // `parameters` is a JSON object of the event's parameters.
  void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                   const nlohmann::ordered_json& parameters);

  // Whether initialisations completed from now on succeed.
  void InitSucceeds(bool succeeds) { initSucceeds_ = succeeds; }
  // Tells the visibility callback (if one was given) whether the game is shown.
  void GameShown(bool shown);

  void Animate() override;

  const std::deque<RecordedCall>& Calls() const { return calls_.Calls(); }
  nlohmann::ordered_json CallsJson() const { return calls_.ToJson(); }

 private:
  RecordedCalls calls_;
  std::shared_ptr<SocialSdk*>
      self_;  // cleared on destruction, so the pause listener outliving us does nothing
  InitCallback pendingInit_;
  bool initPending_ = false;
  bool initialized_ = false;
  bool initSucceeds_ = true;
  VisibilityCallback onVisibility_;
};

}  // namespace engine

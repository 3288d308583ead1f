#pragma once
// Plays the named states of an animation asset on its object and the object's descendants.
//
// Play(state) starts a state from its beginning; the animation step then advances it by the scaled
// (or, with unscaledTime, the real) delta and writes every track's value. A non-looping state holds
// its last pose when it ends. Enabling the animator (also by activating its object) plays
// `defaultState` from its beginning when one is named; disabling it stops the state where it is.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationAsset.hpp"
#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class Graphic;

class Animator : public Behaviour {
 public:
  std::shared_ptr<AnimationAsset> animation;
  std::string defaultState;
  bool unscaledTime = false;
  ENGINE_REFLECT(Animator, animation, defaultState, unscaledTime)

  // Starts the state from its beginning. A state the asset does not have, or an animator that is not
  // active and enabled, logs a warning and changes nothing (false).
  bool Play(const std::string& state);
  // Leaves the objects in their current pose.
  void Stop();
  bool HasState(const std::string& state) const;
  // The state last started ("" before any), and how far into it the animator is, in seconds.
  const std::string& CurrentState() const;
  float StateTime() const { return time_; }
  // A state is running: started, and not a non-looping one that reached its end.
  bool IsPlaying() const { return playing_; }

  // Advances the running state by `delta` seconds and applies it (the animation step calls it).
  void Advance(float delta);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Binding {
    const AnimationTrack* track;
    Ref<Object> object;
    Ref<Graphic> graphic;  // for alpha tracks
  };
  // What a Play call bound: the asset is held so that the state and tracks stay valid.
  struct Playback {
    std::shared_ptr<AnimationAsset> asset;
    const AnimationState* state = nullptr;
    std::vector<Binding> bindings;
  };
  void Apply();

  std::shared_ptr<const Playback> playback_;
  float time_ = 0.0f;
  bool playing_ = false;
};

}  // namespace engine

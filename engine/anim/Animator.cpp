/*
 * Binds a named state to live objects when it starts and writes sampled values to them as time
 * passes. Play looks up each track's object once and stores the result as a playback; Advance
 * moves the clock, and Apply samples the bindings. OnEnable enters the animator into the runtime's
 * animation system, which then calls Advance, and OnDisable takes it out. The playback outlives
 * the end of its state, so CurrentState still names the state last started.
 */
#include "engine/anim/Animator.hpp"

#include <cmath>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

namespace {

std::string Describe(const Animator& animator) {
  return "The animator of '" + (animator.GetObject() ? animator.GetObject()->name : std::string("?")) + "'";
}

}  // namespace

bool Animator::Play(const std::string& state) {
  if (!animation) {
    Log::Warning(Describe(*this) + " has no animation to play \"" + state + "\" from");
    return false;
  }
  const AnimationState* found = animation->State(state);
  if (!found) {
    Log::Warning(Describe(*this) + " has no state \"" + state + "\" in '" + animation->path + "'");
    return false;
  }
  if (!IsActiveAndEnabled()) {
    Log::Warning(Describe(*this) + " is not active; \"" + state + "\" was not played");
    return false;
  }
  auto playback = std::make_shared<Playback>();
  playback->asset = animation;
  playback->state = found;
  for (const auto& track : found->tracks) {
    Object* target = GetObject()->Find(track.path);
    Graphic* graphic = target ? target->GetComponent<Graphic>() : nullptr;
    // A track that cannot be bound is left out with a warning, and the rest of the state still
    // plays.
    if (!target || (track.property == AnimatedProperty::ALPHA && !graphic)) {
      Log::Warning(Describe(*this) + ", state \"" + state + "\": '" + track.path + "' is missing" +
                   (target ? " an image" : ""));
      continue;
    }
    playback->bindings.push_back({&track, target, graphic});
  }
  // A new playback replaces the old one instead of changing it, so an Apply in progress keeps its
  // bindings. The first pose is written by the next Advance, not here.
  playback_ = std::move(playback);
  time_ = 0.0f;
  playing_ = true;
  return true;
}

void Animator::Stop() {
  playing_ = false;
}

bool Animator::HasState(const std::string& state) const {
  return animation && animation->State(state);
}

const std::string& Animator::CurrentState() const {
  static const std::string NONE;
  return playback_ ? playback_->state->name : NONE;
}

void Animator::Advance(float delta) {
  if (!playing_ || !playback_) return;
  const AnimationState& state = *playback_->state;
  time_ += delta;
  // With length 1, a time of 0.9 and a delta of 0.25, a looping state goes on at 0.15, while any
  // other is set to exactly 1 so that Apply writes the final pose. A looping state of zero length
  // stays at 0, as fmod by zero gives NaN.
  if (time_ >= state.length) {
    if (!state.loop) {
      time_ = state.length;
      // Cleared before Apply: a hook run there may call Play, and clearing it afterwards would
      // stop the new state.
      playing_ = false;
    } else {
      time_ = state.length > 0.0f ? std::fmod(time_, state.length) : 0.0f;
    }
  }
  Apply();
}

void Animator::Apply() {
  // Held here: an active-flag key may run hooks that play another state on this animator.
  auto playback = playback_;
  // Copied because such a Play resets time_, while the remaining bindings still belong to the old
  // moment.
  float time = time_;
  for (const Binding& binding : playback->bindings) {
    Object* target = binding.object.Get();
    // The object may have gone since Play bound it.
    if (!target) continue;
    glm::vec3 value = binding.track->Sample(time);
    switch (binding.track->property) {
      case AnimatedProperty::POSITION:
        target->transform.localPosition = value;
        break;
      case AnimatedProperty::SCALE:
        target->transform.localScale = value;
        break;
      case AnimatedProperty::ROTATION:
        target->transform.LocalEulerAngles(value);
        break;
      case AnimatedProperty::ALPHA:
        if (Graphic* graphic = binding.graphic.Get()) graphic->color.a = value.x;
        break;
      case AnimatedProperty::ACTIVE:
        target->SetActive(value.x > 0.5f);
        break;
    }
  }
}

void Animator::OnEnable() {
  if (Runtime* runtime = GetObject()->GetRuntime()) AnimationSystem::Of(*runtime).Add(*this);
  // Play refuses an inactive animator, so this relies on the animator already counting as active
  // and enabled here.
  if (!defaultState.empty()) Play(defaultState);
}

void Animator::OnDisable() {
  playing_ = false;
  // Uses GetSystem instead of Of, so that disabling does not create a system just to leave it.
  if (Runtime* runtime = GetObject()->GetRuntime())
    if (auto* system = runtime->GetSystem<AnimationSystem>()) system->Remove(*this);
}

}  // namespace engine

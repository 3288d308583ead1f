/*
 * Holds the running tweens, animators and emitters and moves them on once a frame. It owns the
 * tweens but refers to the components through Ref, and passes over references that have become
 * empty. Ending a tween just marks it; the erase at the end of AdvanceTweens is what frees it.
 * That keeps the positions in the list steady while completion callbacks add or kill tweens.
 */
#include "engine/anim/AnimationSystem.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/anim/ParticleSystem.hpp"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  // An item listed twice would be advanced twice in a frame.
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

template <class T>
void RemoveWithEmpty(std::vector<Ref<T>>& list, T* item) {
  // Empty references are swept out along the way, and the remaining items keep their order.
  list.erase(std::remove_if(list.begin(), list.end(), [item](const Ref<T>& r) { return !r || r == item; }),
             list.end());
}

}  // namespace

AnimationSystem& AnimationSystem::Of(Runtime& runtime) {
  if (auto* system = runtime.GetSystem<AnimationSystem>()) return *system;
  return *runtime.AddSystem<AnimationSystem>(runtime);
}

void AnimationSystem::Animate() {
  const Clock& clock = runtime_.GetClock();
  double scaled = clock.deltaTime;
  double real = clock.unscaledDeltaTime;
  AdvanceTweens(scaled, real);

  // Snapshots: an animator's active-flag keys may switch other animators and emitters on or off.
  auto animators = animators_;
  for (auto& animator : animators)
    if (animator && animator->IsActiveAndEnabled())
      animator->Advance(static_cast<float>(animator->unscaledTime ? real : scaled));
  // Copied after the animators have run, so that an emitter their keys have just switched on can
  // take part in this frame.
  auto emitters = emitters_;
  for (auto& emitter : emitters)
    if (emitter && emitter->IsActiveAndEnabled())
      emitter->Simulate(static_cast<float>(emitter->unscaledTime ? real : scaled));
}

void AnimationSystem::AdvanceTweens(double scaled, double real) {
  // Tweens started by a completion callback join from the next frame on.
  std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The reference is to the tween on the heap, so it stays good when a callback adds a tween and
    // the vector reallocates.
    Tween& tween = *tweens_[i];
    if (tween.Ended()) continue;
    if (!tween.TargetAlive()) {
      // A tween whose target is gone ends without its completion callback.
      tween.End();
      continue;
    }
    if (!tween.Step(tween.realTime_ ? real : scaled)) continue;
    // Ended before the callback runs, so that a Count or Kill made from the callback does not
    // include this tween.
    tween.End();
    if (auto callback = std::move(tween.onComplete_)) callback();
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->Ended(); }),
                tweens_.end());
}

// The returned pointer is borrowed: it dangles once the tween has ended and AdvanceTweens has
// erased it.
Tween* AnimationSystem::Add(std::unique_ptr<Tween> tween) {
  tweens_.push_back(std::move(tween));
  return tweens_.back().get();
}

int AnimationSystem::Kill(const Lifetime* target) {
  int killed = 0;
  for (auto& tween : tweens_)
    if (!tween->Ended() && tween->target_ == target && tween->TargetAlive()) {
      tween->End();
      ++killed;
    }
  return killed;
}

int AnimationSystem::Count(const Lifetime* target) const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [target](const auto& t) {
    return !t->Ended() && t->target_ == target && t->TargetAlive();
  }));
}

void AnimationSystem::Add(Animator& animator) {
  AddOnce(animators_, animator);
}
void AnimationSystem::Remove(Animator& animator) {
  RemoveWithEmpty(animators_, &animator);
}
void AnimationSystem::Add(ParticleSystem& emitter) {
  AddOnce(emitters_, emitter);
}
void AnimationSystem::Remove(ParticleSystem& emitter) {
  RemoveWithEmpty(emitters_, &emitter);
}

std::vector<ParticleSystem*> AnimationSystem::Emitters() const {
  std::vector<ParticleSystem*> out;
  for (const auto& emitter : emitters_)
    if (emitter && emitter->IsActiveAndEnabled()) out.push_back(emitter.Get());
  return out;
}

}  // namespace engine

#pragma once
// The animation step of the frame: in the runtime's Animate() hook (after the frame tasks, before
// OnLateFrame) it advances the tweens, then the animators, then the particle emitters, each by the
// scaled delta or, where asked for, by the real one.
#include <memory>
#include <vector>

#include "engine/anim/Tween.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

class Animator;
class ParticleSystem;

class AnimationSystem : public System {
 public:
  explicit AnimationSystem(Runtime& runtime) : runtime_(runtime) {}

  // The runtime's animation system, added on first use. Adding a system while the runtime walks its
  // systems is not safe, so the application adds it at start-up.
  static AnimationSystem& Of(Runtime& runtime);

  void Animate() override;

  Tween* Add(std::unique_ptr<Tween> tween);
  int Kill(const Lifetime* target);
  int Count(const Lifetime* target) const;

  // Animators and emitters take part while they are active and enabled.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(ParticleSystem& emitter);
  void Remove(ParticleSystem& emitter);
  // The emitters taking part, in the order they were enabled (for drawing).
  std::vector<ParticleSystem*> Emitters() const;

 private:
  void AdvanceTweens(double scaled, double real);

  Runtime& runtime_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<ParticleSystem>> emitters_;
};

}  // namespace engine

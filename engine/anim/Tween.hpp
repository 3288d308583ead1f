#pragma once
// Tweens: a property of a scene object or component moved to a target value over a duration.
//
//   Tween::Move(sticker, spot, 0.5f)->Delay(0.2f)->Ease(Ease::OUT_BACK)->OnComplete([] { ... });
//   Tween::Kill(camera);  // stops the camera's own tweens where they stand, without completing them
//
// A tween waits out its delay, takes its start value from the property at that moment, then advances
// in each frame's animation step by the scaled delta (or the real one with RealTime(true), so it runs
// while the time scale is 0). At its end it sets the target value exactly and runs its completion
// callback. A tween whose target has been destroyed ends silently. A tween started during a frame
// before the animation step already advances in that step.
//
// The pointer a factory returns is for chaining settings in the same statement; keep a Ref<Tween> to
// follow a tween beyond that (it tests empty once the tween has ended, completed or killed).
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Ease.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Graphic;
class Camera;

class Tween : public Lifetime {
 public:
  // Applies the eased progress (0 at the start value, 1 at the target value).
  using Applier = std::function<void(float)>;
  // Reads the start value when the delay ends and returns the applier that moves from it.
  using Starter = std::function<Applier()>;

  // Transform tweens; their target is the object.
  static Tween* Move(Object* target, const glm::vec3& to, float duration);  // world position
  static Tween* LocalMove(Object* target, const glm::vec3& to, float duration);
  // Moves along one axis of the local position to a value; the other two axes stay free.
  static Tween* LocalMoveX(Object* target, float to, float duration);
  static Tween* LocalMoveY(Object* target, float to, float duration);
  static Tween* LocalMoveZ(Object* target, float to, float duration);
  // World rotation, the shortest way round.
  static Tween* Rotate(Object* target, const glm::quat& to, float duration);
  static Tween* Rotate(Object* target, const glm::vec3& eulerDegrees, float duration);
  static Tween* Scale(Object* target, const glm::vec3& to, float duration);  // local scale
  static Tween* Scale(Object* target, float to, float duration);
  // The alpha of an image's (or text's) colour; the target is the widget.
  static Tween* Fade(Graphic* target, float alpha, float duration);
  // The vertical field of view of a camera, in degrees.
  static Tween* FieldOfView(Camera* target, float degrees, float duration);
  // One float of any target: `get` reads the start value, `set` writes each step's value.
  static Tween* Float(Lifetime* target, std::function<float()> get, std::function<void(float)> set, float to,
                      float duration);
  // Any property: the most general form, which the others are made of.
  static Tween* Custom(Lifetime* target, float duration, Starter starter);

  // Ends every tween of the target where it stands, without completing it; returns how many.
  static int Kill(const Lifetime* target);
  // The target's tweens that have not ended (waiting out their delay or running).
  static int Count(const Lifetime* target);

  Tween* Delay(float seconds);
  Tween* Ease(engine::Ease ease);
  Tween* RealTime(bool real = true);
  Tween* OnComplete(std::function<void()> callback);
  // Ends this tween where it stands, without completing it.
  void Kill();

  // Completed, killed, or ended because its target went.
  bool Ended() const { return !Alive(); }

 private:
  friend class AnimationSystem;
  Tween(Lifetime* target, float duration, Starter starter);
  bool TargetAlive() const { return targetLife_ && targetLife_->alive; }
  // Advances by `delta` seconds; returns true when the tween completed in this step.
  bool Step(double delta);
  void End() { EndLife(); }

  const Lifetime* target_ = nullptr;
  std::shared_ptr<Life> targetLife_;
  double duration_ = 0;
  double delay_ = 0;
  double elapsed_ = 0;  // since creation, the delay included
  engine::Ease ease_ = engine::Ease::OUT_QUAD;
  bool realTime_ = false;
  Starter starter_;
  Applier applier_;
  std::function<void()> onComplete_;
};

}  // namespace engine

/*
 * Animates values of objects over time. Each factory wraps its target and end value in a starter
 * and registers the tween with the animation system, which owns it; callers get a plain pointer
 * for chaining settings. Once the delay has passed, Step runs the starter, which reads the current
 * value and returns an applier, and from then on feeds that applier the eased progress until the
 * end value is written.
 */
#include "engine/anim/Tween.hpp"

#include "engine/render/Camera.hpp"

#include <utility>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PortableMath.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

namespace {

// Steps of a double-precision clock add up to a duration only within rounding.
constexpr double TIME_EPSILON = 1e-9;

// x at 0, y at 1, exactly at both ends.
glm::vec3 Mix(const glm::vec3& x, const glm::vec3& y, float k) {
  // The form x + (y - x) * k could miss y by a rounding error at k = 1.
  return x * (1.0f - k) + y * k;
}

AnimationSystem& Animation() {
  return AnimationSystem::Of(Runtime::Current());
}

// A tween for a target that is missing: it ends silently at the next step.
Tween* Missing(const char* what) {
  Log::Warning(std::string("A ") + what + " tween was started without a target");
  // Returning a real tween rather than null keeps chained calls such as Delay and OnComplete valid
  // for the caller.
  return Tween::Custom(nullptr, 0.0f, [] { return Tween::Applier([](float) {}); });
}

Tween* AxisMove(Object* target, int axis, float to, float duration) {
  if (!target) return Missing("move");
  return Tween::Custom(target, duration, [target, axis, to] {
    // Read when the tween starts, not when it is created: after a two second delay it moves from
    // wherever the object is by then.
    float from = target->transform.localPosition[axis];
    return Tween::Applier([target, axis, from, to](float k) {
      // Writes one component only, so tweens on different axes can run on the same object
      // together. Overshooting curves pass k above 1: from 2 to 6, k = 1.1 writes 6.4.
      target->transform.localPosition[axis] = from * (1.0f - k) + to * k;
    });
  });
}

}  // namespace

// A zero, negative or NaN duration fails the comparison and becomes 0, which Step treats as
// finished as soon as the delay is over.
Tween::Tween(Lifetime* target, float duration, Starter starter)
    : target_(target),
      targetLife_(target ? target->LifeToken() : nullptr),
      duration_(duration > 0.0f ? duration : 0.0),
      starter_(std::move(starter)) {}

Tween* Tween::Custom(Lifetime* target, float duration, Starter starter) {
  return Animation().Add(std::unique_ptr<Tween>(new Tween(target, duration, std::move(starter))));
}

Tween* Tween::Move(Object* target, const glm::vec3& to, float duration) {
  if (!target) return Missing("move");
  return Custom(target, duration, [target, to] {
    // World space: each step sets the world position again, so a parent moving meanwhile does not
    // shift the path.
    glm::vec3 from = target->transform.Position();
    return Applier([target, from, to](float k) { target->transform.Position(Mix(from, to, k)); });
  });
}

Tween* Tween::LocalMove(Object* target, const glm::vec3& to, float duration) {
  if (!target) return Missing("move");
  return Custom(target, duration, [target, to] {
    glm::vec3 from = target->transform.localPosition;
    return Applier([target, from, to](float k) { target->transform.localPosition = Mix(from, to, k); });
  });
}

Tween* Tween::LocalMoveX(Object* target, float to, float duration) {
  return AxisMove(target, 0, to, duration);
}
Tween* Tween::LocalMoveY(Object* target, float to, float duration) {
  return AxisMove(target, 1, to, duration);
}
Tween* Tween::LocalMoveZ(Object* target, float to, float duration) {
  return AxisMove(target, 2, to, duration);
}

Tween* Tween::Rotate(Object* target, const glm::quat& to, float duration) {
  if (!target) return Missing("rotation");
  return Custom(target, duration, [target, to] {
    glm::quat from = target->transform.Rotation();
    return Applier([target, from, to](float k) {
      // The last step writes the requested rotation itself, free of interpolation error; in
      // between, normalizing keeps the quaternion at unit length.
      target->transform.Rotation(k == 1.0f ? to : glm::normalize(math::Slerp(from, to, k)));
    });
  });
}

Tween* Tween::Rotate(Object* target, const glm::vec3& eulerDegrees, float duration) {
  // Only the final orientation survives the conversion, not the number of turns: 360 degrees about
  // one axis is the same orientation as 0.
  return Rotate(target, Transform::FromEuler(eulerDegrees), duration);
}

Tween* Tween::Scale(Object* target, const glm::vec3& to, float duration) {
  if (!target) return Missing("scale");
  return Custom(target, duration, [target, to] {
    glm::vec3 from = target->transform.localScale;
    return Applier([target, from, to](float k) { target->transform.localScale = Mix(from, to, k); });
  });
}

Tween* Tween::Scale(Object* target, float to, float duration) {
  return Scale(target, glm::vec3(to), duration);
}

Tween* Tween::Fade(Graphic* target, float alpha, float duration) {
  if (!target) return Missing("fade");
  return Custom(target, duration, [target, alpha] {
    float from = target->color.a;
    return Applier([target, from, alpha](float k) { target->color.a = from * (1.0f - k) + alpha * k; });
  });
}

Tween* Tween::FieldOfView(Camera* target, float degrees, float duration) {
  if (!target) return Missing("field of view");
  return Custom(target, duration, [target, degrees] {
    float from = target->fieldOfView;
    return Applier(
        [target, from, degrees](float k) { target->fieldOfView = from * (1.0f - k) + degrees * k; });
  });
}

Tween* Tween::Float(Lifetime* target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration) {
  // The target serves only as the lifetime the tween is tied to; the value is reached through get
  // and set, so an empty function is rejected like a missing target.
  if (!target || !get || !set) return Missing("value");
  return Custom(target, duration, [get = std::move(get), set = std::move(set), to] {
    float from = get();
    // The setter is copied, not moved, because captures of this non-mutable lambda are const.
    return Applier([set, from, to](float k) { set(from * (1.0f - k) + to * k); });
  });
}

int Tween::Kill(const Lifetime* target) {
  // Null matches nothing, so tweens registered without a target cannot be killed or counted as a
  // group.
  return target ? Animation().Kill(target) : 0;
}

int Tween::Count(const Lifetime* target) {
  return target ? Animation().Count(target) : 0;
}

Tween* Tween::Delay(float seconds) {
  // Counted from the tween's first step, as elapsed_ includes the delay.
  delay_ = seconds > 0.0f ? seconds : 0.0;
  return this;
}

Tween* Tween::Ease(engine::Ease ease) {
  ease_ = ease;
  return this;
}

Tween* Tween::RealTime(bool real) {
  realTime_ = real;
  return this;
}

Tween* Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return this;
}

void Tween::Kill() {
  End();
}

// Returns true once the end value has been written. The appliers use raw target pointers and
// nothing here checks targetLife_, so the caller must not step a tween whose target is gone.
bool Tween::Step(double delta) {
  elapsed_ += delta;
  // Ten steps of 0.1 add up to slightly less than 1, so without the tolerance a one second delay
  // would last an extra step.
  if (elapsed_ + TIME_EPSILON < delay_) return false;
  if (!applier_) applier_ = starter_();
  // With a delay of 0.5 and a duration of 2, an elapsed time of 1.5 gives t = 0.5. A zero duration
  // skips the division.
  double t = duration_ > 0 ? (elapsed_ - delay_) / duration_ : 1.0;
  if (t + TIME_EPSILON >= 1.0) {
    // Passes exactly 1 instead of going through the curve, so the value lands on its end even when
    // one large delta covers the whole tween.
    applier_(1.0f);
    return true;
  }
  applier_(EaseValue(ease_, static_cast<float>(t)));
  return false;
}

}  // namespace engine

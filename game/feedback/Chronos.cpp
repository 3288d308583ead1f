/*
 * Both public waits make sure the utility object exists, then start the same Wait task on it,
 * differing only in the clock. The callback is moved into the task, so it outlives the caller's
 * scope.
 */
#include "game/feedback/Chronos.hpp"

#include "engine/core/Runtime.hpp"
#include "game/core/KVX.hpp"

namespace game {

void Chronos::OnCreate() {
  // One instance only: a second Chronos destroys its whole object, not just the component.
  if (instance_ && instance_.Get() != this) {
    engine::Destroy(GetObject());
    return;
  }
  instance_ = this;
}

void Chronos::EnsureUtility() {
  if (instance_) return;
  KVX::Log("Chronos usage detected!!");
  KVX::Log("Chronos Init...");
  engine::Object* object = engine::CreateObject("[UTILITY]Chronos");
  object->hidden = true;
  instance_ = object->AddComponent<Chronos>();
}

engine::Task Chronos::Wait(std::function<void()> act, float delay, bool realTime) {
  if (realTime)
    co_await engine::RealSeconds{delay};
  else
    co_await engine::Seconds{delay};
  // Gates the log line alone; the waits do not depend on it.
  if (!chronosInit) {
    KVX::Log("Chronos Init Done!");
    chronosInit = true;
  }
  if (act) act();
}

void Chronos::WaitOnSecond(std::function<void()> act, float delay) {
  EnsureUtility();
  instance_->StartTask(Wait(std::move(act), delay, false));
}

void Chronos::WaitOnRealtimeSecond(std::function<void()> act, float delay) {
  EnsureUtility();
  instance_->StartTask(Wait(std::move(act), delay, true));
}

}  // namespace game

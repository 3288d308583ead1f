/*
 * Passes a behaviour's enabled state and frame tasks on to the runtime of the object it belongs
 * to.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

void Behaviour::Enabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Object* object = GetObject();
  // The flag is already stored; before creation or on an inactive object no hook is triggered from
  // here.
  if (!object || !object->GetRuntime() || !created_ || !object->ActiveInHierarchy()) return;
  if (enabled)
    object->GetRuntime()->EnableBehaviour(*this);
  else
    object->GetRuntime()->DisableBehaviour(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && enableCalled_ && GetObject() && GetObject()->ActiveInHierarchy();
}

TaskHandle Behaviour::StartTask(Task task) {
  Object* object = GetObject();
  // The enabled flag is not tested, so a disabled behaviour on an active object can still start
  // tasks.
  if (!object || !object->GetRuntime() || !object->ActiveInHierarchy() || !Alive()) {
    Log::Warning("A frame task could not start: the object '" + (object ? object->name : std::string("?")) +
                 "' is inactive");
    return {};
  }
  return TaskHandle(object->GetRuntime()->Tasks().Start(std::move(task), this));
}

void Behaviour::StopTask(const TaskHandle& handle) {
  auto root = handle.Lock();
  // An expired handle or another behaviour's task is left alone.
  if (root && root->owner == this && GetObject() && GetObject()->GetRuntime())
    GetObject()->GetRuntime()->Tasks().Stop(root);
}

}  // namespace engine

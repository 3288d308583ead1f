#pragma once
// Components and behaviours. A behaviour has an enabled flag, lifecycle hooks that the runtime
// calls at set moments of the frame, and frame tasks that live as long as its object is active.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"

namespace engine {

class Collider2D;

// What a widget drag event carries: the pointer in screen pixels (bottom-left origin).
struct PointerEvent {
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
};

class Component : public Lifetime {
 public:
  Component() = default;
  ~Component() override = default;

  Object* GetObject() const { return object_; }
  Transform& GetTransform() const { return object_->transform; }
  template <class T>
  T* GetComponent() const {
    return object_ ? object_->GetComponent<T>() : nullptr;
  }

 private:
  friend class Object;
  friend class Runtime;
  Object* object_ = nullptr;
  bool destroyRequested_ = false;
  bool registered_ = false;  // listed by the runtime
};

class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void Enabled(bool enabled);
  // Enabled, on an active object, and created.
  bool IsActiveAndEnabled() const;

  // Starts a frame task owned by this behaviour. A task cannot start on an inactive object.
  TaskHandle StartTask(Task task);
  void StopTask(const TaskHandle& handle);

  // Lifecycle hooks, in the order the runtime calls them.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnAppPause(bool /*paused*/) {}
  // Pointer pressed on this object's collider, then dragged, then released (the same object
  // receives the drags and the release of a press, wherever the pointer goes).
  virtual void OnPointerDown() {}
  virtual void OnPointerDrag() {}
  virtual void OnPointerUp() {}
  virtual void OnTriggerBegin(Collider2D& /*other*/) {}
  virtual void OnTriggerEnd(Collider2D& /*other*/) {}
  // Widget drags (scroll views pass them on to the other behaviours of their object).
  virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
  virtual void OnDrag(const PointerEvent& /*event*/) {}
  virtual void OnEndDrag(const PointerEvent& /*event*/) {}

 private:
  friend class Runtime;
  bool enabled_ = true;
  bool created_ = false;       // OnCreate has run
  bool enableCalled_ = false;  // OnEnable has run without a matching OnDisable
  bool started_ = false;       // OnFirstFrame has run
};

}  // namespace engine

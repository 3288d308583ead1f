#pragma once
// The scene and the frame loop. One frame runs, in this order:
//   1. clocks   2. physics steps (OnPhysicsStep, systems' step, tasks waiting for a step)
//   3. input    4. OnFirstFrame of new behaviours, then OnFrame
//   5. tasks waiting for the next frame, seconds or a condition
//   6. systems' animation (tweens, animators), then OnLateFrame
//   7. systems' rendering   8. tasks waiting for the end of the frame   9. deferred destroys
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Task.hpp"
#include "engine/core/Time.hpp"

namespace engine {

// A runtime module that takes part in the frame (physics, input routing, tweens, rendering).
class System {
 public:
  virtual ~System() = default;
  virtual void PhysicsStep(double /*step*/) {}  // after the behaviours' OnPhysicsStep
  virtual void Input() {}                       // after the input state of the frame is set
  virtual void Animate() {}                     // before OnLateFrame
  virtual void Render() {}
  virtual void ObjectDestroyed(Object& /*object*/) {}
  virtual void ComponentDestroyed(Component& /*component*/) {}
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  // Runs one frame; realDelta is the wall-clock (or fixed headless) time since the last frame.
  void Frame(double realDelta);

  // Scene objects.
  Object* CreateObject(std::string name, Object* parent = nullptr);
  // Attaches a detached tree (made by a template) and runs the lifecycle of its components.
  Object* Adopt(std::unique_ptr<Object> object, Object* parent = nullptr);
  // Takes effect at the end of the frame.
  void Destroy(Object* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(Object* object);
  // Destroys every root object not marked to survive (at the end of this frame).
  void UnloadScene();
  std::vector<Object*> Roots() const;

  // Look-ups over active loaded components, in the order they joined the scene. Each type asked
  // for keeps its own list, so a look-up visits only the components of that type.
  template <class T>
  T* FindObjectOfType() const {
    for (const Listing& entry : Listed<T>().entries)
      if (Findable(entry.component)) return static_cast<T*>(entry.typed);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const Listing& entry : Listed<T>().entries)
      if (Findable(entry.component)) out.push_back(static_cast<T*>(entry.typed));
    return out;
  }
  // An active root or descendant object by name, or null.
  Object* FindObject(const std::string& name) const;

  // Systems, called in the order they were added.
  template <class T, class... Args>
  T* AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = system.get();
    systems_.push_back(std::move(system));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Application pause: OnAppPause(paused) on every active behaviour.
  void SetApplicationPause(bool paused);
  bool ApplicationPaused() const { return paused_; }
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Listeners run at application pause and quit (the preferences store flushes there).
  void OnPause(std::function<void(bool)> listener) { pauseListeners_.push_back(std::move(listener)); }

  TaskScheduler& Tasks() { return tasks_; }
  Clock& GetClock() { return clock_; }
  InputState& GetInput() { return input_; }
  // The one random source of the game (seed 1 until the application seeds it).
  Random& GetRandom() { return random_; }

 private:
  friend class Object;
  friend class Behaviour;
  // The scene's components of one type (subtypes included) in joining order; `typed` is the
  // component as that type.
  struct Listing {
    Component* component;
    void* typed;
  };
  struct TypeList {
    void* (*cast)(Component*);
    std::vector<Listing> entries;
  };
  template <class T>
  static void* CastTo(Component* c) {
    return dynamic_cast<T*>(c);
  }
  static std::size_t NextTypeSlot();
  template <class T>
  static std::size_t TypeSlot() {
    static const std::size_t slot = NextTypeSlot();
    return slot;
  }
  template <class T>
  const TypeList& Listed() const {
    return ListFor(TypeSlot<T>(), &CastTo<T>);
  }
  // The list of a type, made from the scene's components the first time it is asked for.
  const TypeList& ListFor(std::size_t slot, void* (*cast)(Component*)) const;
  // A component joins the scene's lists.
  void List(Component& component);
  // Drops every component no longer marked as registered from the lists, before it is freed.
  void Unlist();
  bool Findable(const Component* c) const;
  void Register(Object& object);
  void ActivateTree(Object& object);
  void DeactivateTree(Object& object);
  void CreateAndEnable(Component& component);
  void RunDestroys();
  void DestroyNow(Object& object);
  void DestroyComponentNow(Component& component);
  void DisableBehaviour(Behaviour& behaviour);
  void EnableBehaviour(Behaviour& behaviour);
  template <class Fn>
  void ForEachBehaviour(Fn fn);

  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Component*> components_;                    // in joining order
  mutable std::vector<std::unique_ptr<TypeList>> types_;  // by type slot; empty until asked for
  std::vector<Ref<Object>> pendingObjects_;
  std::vector<Ref<Component>> pendingComponents_;
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<std::function<void(bool)>> pauseListeners_;
  TaskScheduler tasks_;
  Clock clock_;
  InputState input_;
  Random random_{1};
  Runtime* previous_ = nullptr;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool shuttingDown_ = false;
};

// Free helpers on the current runtime.
Object* CreateObject(std::string name, Object* parent = nullptr);
void Destroy(Object* object);
void Destroy(Component* component);
template <class T>
T* FindObjectOfType() {
  return Runtime::Current().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  return Runtime::Current().FindObjectsOfType<T>();
}

}  // namespace engine

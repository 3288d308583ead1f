/*
 * Keeps the tree of scene objects, runs their behaviours' hooks frame by frame and frees them.
 * Adopting a tree links it in, lists its components, then runs the create and enable hooks where
 * it is active; after that the phases of a frame walk the behaviour list and the systems. Destroy
 * requests only queue up, and a pass at the end of the frame or in the destructor runs the last
 * hooks, tells the systems, unlists and frees. Hooks may change the scene, so subtrees are walked
 * from snapshots and conditions are tested again before a hook is called.
 */
#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <atomic>

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {
// Innermost living runtime. Each one remembers its predecessor and puts it back, so nested
// runtimes must be destroyed in reverse order of construction.
Runtime* current = nullptr;

// Components of a subtree in hierarchy order, as liveness handles (hooks may destroy things).
void Collect(Object& object, std::vector<Ref<Component>>& out, bool onlyActive) {
  // An inactive object hides its whole subtree, whatever its children's own flags say.
  if (onlyActive && !object.ActiveSelf()) return;
  for (const auto& c : object.Components()) out.emplace_back(c.get());
  for (Object* child : object.Children()) Collect(*child, out, onlyActive);
}

// Parents come before children. The pointers are raw, so the result must not be kept past a point
// where objects are freed.
void CollectObjects(Object& object, std::vector<Object*>& out) {
  out.push_back(&object);
  for (Object* child : object.Children()) CollectObjects(*child, out);
}
}  // namespace

Runtime::Runtime() : previous_(current) {
  current = this;
}

Runtime::~Runtime() {
  shuttingDown_ = true;
  // Roots go through the normal destroy path so that their hooks still run; `current` is restored
  // last because those hooks may call the free helpers.
  for (Object* root : Roots()) Destroy(root);
  RunDestroys();
  tasks_.StopAll();
  roots_.clear();
  current = previous_;
}

Runtime& Runtime::Current() {
  // Dereferenced unchecked: where a runtime may not exist, ask HasCurrent() first.
  return *current;
}
bool Runtime::HasCurrent() {
  return current != nullptr;
}

// A hook that throws is logged and the frame goes on: one failing behaviour must not stop the game.
template <class Fn>
void Guarded(Behaviour& b, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error("'" + (b.GetObject() ? b.GetObject()->name : std::string("?")) + "' failed: " + e.what());
  } catch (...) {
    Log::Error("'" + (b.GetObject() ? b.GetObject()->name : std::string("?")) + "' failed");
  }
}

template <class Fn>
void Runtime::ForEachBehaviour(Fn fn) {
  // Behaviours that join during the pass wait for the next one; the list only shrinks while
  // destroys run, never during a pass.
  const TypeList& behaviours = Listed<Behaviour>();
  // The count is fixed up front and entries are reached by index, since a hook that adds a
  // component can make the vector reallocate.
  std::size_t count = behaviours.entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!ENGINE_ASSERT(i < behaviours.entries.size(), "behaviours leave the list only while destroys run"))
      break;
    // `typed` was stored as a Behaviour* turned into void*, so this cast gives back the same
    // pointer; casting from a Component* stored as void* might not.
    auto* b = static_cast<Behaviour*>(behaviours.entries[i].typed);
    Guarded(*b, [&] { fn(*b); });
  }
}

std::size_t Runtime::NextTypeSlot() {
  // Slots are shared by all runtimes in the process, so a type can have a slot that this runtime's
  // types_ does not reach yet.
  static std::atomic<std::size_t> next{0};
  return next++;
}

const Runtime::TypeList& Runtime::ListFor(std::size_t slot, void* (*cast)(Component*)) const {
  // Slots between may stay null: asking for slot 5 with two lists present grows the vector to 6
  // and leaves 2 to 4 empty, which is why List and Unlist test each pointer.
  if (slot >= types_.size()) types_.resize(slot + 1);
  if (!types_[slot]) {
    auto list = std::make_unique<TypeList>();
    list->cast = cast;
    // Replaying components_ gives a late list the same joining order as one that List has been
    // extending all along.
    for (Component* c : components_)
      if (void* typed = cast(c)) list->entries.push_back({c, typed});
    types_[slot] = std::move(list);
  }
  return *types_[slot];
}

void Runtime::List(Component& component) {
  components_.push_back(&component);
  component.registered_ = true;
  for (auto& list : types_)
    if (list)
      if (void* typed = list->cast(&component)) list->entries.push_back({&component, typed});
}

// The caller clears registered_ first and frees afterwards; one sweep then serves a whole subtree.
void Runtime::Unlist() {
  auto gone = [](const Component* c) { return !c->registered_; };
  std::erase_if(components_, gone);
  for (auto& list : types_)
    if (list) std::erase_if(list->entries, [&](const Listing& entry) { return gone(entry.component); });
}

void Runtime::Frame(double realDelta) {
  // 1. Clocks.
  double real = std::clamp(realDelta, 0.0, Clock::MAX_DELTA);
  // Capped again because timeScale can stretch the clamped delta: at scale 3, half the limit would
  // become one and a half times it.
  double scaled = std::min(real * clock_.timeScale, Clock::MAX_DELTA);
  clock_.unscaledDeltaTime = real;
  clock_.deltaTime = scaled;
  clock_.time += scaled;
  clock_.realTime += real;
  clock_.accumulator += scaled;
  clock_.frameCount++;
  // The scheduler's copies are set before any hook runs, because a wait begun in this frame takes
  // its stamp and deadline from them.
  tasks_.frame = static_cast<std::uint64_t>(clock_.frameCount);
  tasks_.scaledTime = clock_.time;
  tasks_.realTime = clock_.realTime;

  // 2. Physics steps.
  while (clock_.accumulator + 1e-9 >= Clock::PHYSICS_STEP) {
    // What is left over carries to the next frame: were the step 0.02, an accumulated 0.05 would
    // run two steps and keep 0.01. The small tolerance stops rounding from delaying a step that is
    // due.
    clock_.accumulator -= Clock::PHYSICS_STEP;
    clock_.inPhysicsStep = true;
    clock_.deltaTime = Clock::PHYSICS_STEP;
    ForEachBehaviour([](Behaviour& b) {
      if (b.started_ && b.IsActiveAndEnabled()) b.OnPhysicsStep();
    });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(Clock::PHYSICS_STEP);
    // Hooks and systems saw the fixed step as deltaTime; the frame's value is back before waiting
    // tasks resume.
    clock_.deltaTime = scaled;
    clock_.inPhysicsStep = false;
    tasks_.ResumePhysicsStep(++tasks_.physicsStep);
  }

  // 3. Input.
  input_.BeginFrame();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Input();

  // 4. First frame of new behaviours, then every behaviour's frame.
  ForEachBehaviour([](Behaviour& b) {
    if (!b.started_ && b.IsActiveAndEnabled()) {
      // Set before the call, so a first frame that throws is not run again. The pass below then
      // gives the behaviour its OnFrame in this same frame.
      b.started_ = true;
      b.OnFirstFrame();
    }
  });
  ForEachBehaviour([](Behaviour& b) {
    if (b.started_ && b.IsActiveAndEnabled()) b.OnFrame();
  });

  // 5. Tasks waiting for a frame, for seconds or for a condition.
  tasks_.ResumeFrame(tasks_.frame, clock_.time, clock_.realTime);

  // 6. Animation, then the late frame.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate();
  ForEachBehaviour([](Behaviour& b) {
    if (b.started_ && b.IsActiveAndEnabled()) b.OnLateFrame();
  });

  // 7. Render.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

  // 8. Tasks waiting for the end of the frame.
  tasks_.ResumeEndOfFrame();

  // 9. Deferred destroys.
  RunDestroys();
}

Object* Runtime::CreateObject(std::string name, Object* parent) {
  return Adopt(std::make_unique<Object>(std::move(name)), parent);
}

void Runtime::Register(Object& object) {
  object.runtime_ = this;
  // Already listed components are skipped, which keeps them from appearing twice in the type
  // lists.
  for (const auto& c : object.components_)
    if (!c->registered_) List(*c);
  for (const auto& child : object.children_) Register(*child);
}

Object* Runtime::Adopt(std::unique_ptr<Object> object, Object* parent) {
  Object* raw = object.get();
  raw->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(object));
  else
    roots_.push_back(std::move(object));
  // The tree is linked and listed before any hook runs, so hooks can find their parents, siblings
  // and children. An inactive tree gets no hooks here.
  Register(*raw);
  if (raw->ActiveInHierarchy()) ActivateTree(*raw);
  return raw;
}

void Runtime::CreateAndEnable(Component& component) {
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b) return;
  Ref<Component> alive(&component);
  if (!b->created_) {
    // Set first, so that activation from inside OnCreate does not run it a second time.
    b->created_ = true;
    Guarded(*b, [&] { b->OnCreate(); });
  }
  if (alive && b->enabled_ && !b->enableCalled_ && b->GetObject()->ActiveInHierarchy()) EnableBehaviour(*b);
}

void Runtime::EnableBehaviour(Behaviour& b) {
  if (b.enableCalled_) return;
  // The flag pairs each OnEnable with one OnDisable, and flipping it before the hook stops a hook
  // that toggles its own behaviour from recursing.
  b.enableCalled_ = true;
  Guarded(b, [&] { b.OnEnable(); });
}

void Runtime::DisableBehaviour(Behaviour& b) {
  if (!b.enableCalled_) return;
  b.enableCalled_ = false;
  Guarded(b, [&] { b.OnDisable(); });
}

void Runtime::ActivateTree(Object& object) {
  std::vector<Ref<Component>> list;
  // Snapshot first: hooks may add, move or deactivate things, so each entry is tested again just
  // before use.
  Collect(object, list, true);
  for (auto& c : list)
    if (c && c->GetObject()->ActiveInHierarchy()) CreateAndEnable(*c);
}

void Runtime::DeactivateTree(Object& object) {
  // The object itself is inactive by now; its subtree counts as it was.
  std::vector<Ref<Component>> list;
  // Added directly because Collect would return at once for an object that is itself inactive.
  for (const auto& c : object.components_) list.emplace_back(c.get());
  for (Object* child : object.Children()) Collect(*child, list, true);
  for (auto& c : list) {
    if (!c) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c.Get())) {
      // Tasks stop before OnDisable, so none of those already running resumes on a disabled
      // behaviour.
      tasks_.StopOwnedBy(b);
      DisableBehaviour(*b);
    }
  }
}

void Runtime::Destroy(Object* object) {
  if (!object || object->destroyRequested_ || !object->Alive()) return;
  // The flag makes repeated requests queue once; hooks and look-ups still see the object until the
  // queue is run.
  object->destroyRequested_ = true;
  pendingObjects_.emplace_back(object);
}

void Runtime::Destroy(Component* component) {
  if (!component || component->destroyRequested_ || !component->Alive()) return;
  component->destroyRequested_ = true;
  pendingComponents_.emplace_back(component);
}

void Runtime::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  while (object->parent_) object = object->parent_;
  // Only the root is marked, since UnloadScene looks at roots alone; the whole tree around
  // `object` therefore survives.
  object->surviveSceneLoad_ = true;
}

void Runtime::UnloadScene() {
  for (Object* root : Roots())
    if (!root->surviveSceneLoad_) Destroy(root);
}

std::vector<Object*> Runtime::Roots() const {
  // A copy, so callers can loop over it while roots_ changes.
  std::vector<Object*> out;
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

Object* Runtime::FindObject(const std::string& name) const {
  std::vector<Object*> all;
  // Depth first, root by root: among active objects sharing a name, the first in that order wins.
  // Each call walks the whole scene.
  for (const auto& r : roots_) CollectObjects(*r, all);
  for (Object* o : all)
    if (o->name == name && o->ActiveInHierarchy()) return o;
  return nullptr;
}

bool Runtime::Findable(const Component* c) const {
  return c && c->Alive() && c->GetObject() && c->GetObject()->ActiveInHierarchy();
}

void Runtime::SetApplicationPause(bool paused) {
  paused_ = paused;
  // Disabled behaviours hear this too, as enabled_ is not tested. Listeners come after, so they
  // see what the behaviours did in response.
  ForEachBehaviour([&](Behaviour& b) {
    if (b.created_ && b.GetObject()->ActiveInHierarchy()) b.OnAppPause(paused);
  });
  for (auto& listener : pauseListeners_) listener(paused);
}

void Runtime::RunDestroys() {
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    // The batch is moved out because hooks may queue more while it runs; the outer loop repeats
    // until both queues stay empty. An entry already freed along with its parent tests empty and
    // is skipped.
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& c : components)
      if (c) DestroyComponentNow(*c);
    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& o : objects)
      if (o) DestroyNow(*o);
  }
}

void Runtime::DestroyComponentNow(Component& component) {
  Ref<Component> alive(&component);
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    tasks_.StopOwnedBy(b);
    DisableBehaviour(*b);
    if (alive && b->created_) Guarded(*b, [&] { b->OnDestroy(); });
  }
  if (!alive) return;
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->ComponentDestroyed(component);
  // Unlisting must precede the erase below, or the lists would keep a pointer to freed memory.
  component.registered_ = false;
  Unlist();
  Object* owner = component.GetObject();
  auto& list = owner->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (ENGINE_ASSERT(it != list.end(), "a listed component is one of its object's"))
    list.erase(it);  // frees the component
}

void Runtime::DestroyNow(Object& object) {
  Ref<Object> alive(&object);
  std::vector<Ref<Component>> list;
  // Inactive parts are included, since their behaviours may have been created while active and are
  // still owed OnDestroy.
  Collect(object, list, false);
  // Disable what was running, then destroy, in hierarchy order.
  for (auto& c : list)
    if (auto* b = c ? dynamic_cast<Behaviour*>(c.Get()) : nullptr) {
      tasks_.StopOwnedBy(b);
      DisableBehaviour(*b);
    }
  for (auto& c : list)
    if (auto* b = c ? dynamic_cast<Behaviour*>(c.Get()) : nullptr; b && b->created_) {
      // Cleared before the hook so OnDestroy runs once; a behaviour that was never created gets
      // none.
      b->created_ = false;
      Guarded(*b, [&] { b->OnDestroy(); });
    }
  if (!alive) return;
  std::vector<Object*> objects;
  CollectObjects(object, objects);
  for (auto& s : systems_) {
    for (auto& c : list)
      if (c) s->ComponentDestroyed(*c);
    for (Object* o : objects) s->ObjectDestroyed(*o);
  }
  // Every component of the subtree as it is now, also those its hooks added on the way out.
  objects.clear();
  // Collected afresh because the systems' callbacks ran since the last walk.
  CollectObjects(object, objects);
  for (Object* o : objects)
    for (const auto& c : o->components_) c->registered_ = false;
  Unlist();
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
  if (ENGINE_ASSERT(it != siblings.end(), "a live object is one of its parent's"))
    siblings.erase(it);  // frees the subtree
}

Object* CreateObject(std::string name, Object* parent) {
  return Runtime::Current().CreateObject(std::move(name), parent);
}
void Destroy(Object* object) {
  Runtime::Current().Destroy(object);
}
void Destroy(Component* component) {
  Runtime::Current().Destroy(component);
}

}  // namespace engine

/*
 * Each object owns its children and components, while parent and runtime links are plain pointers.
 * Reordering and reparenting move the owning pointer between a parent's child list and the
 * runtime's root list. Changes that flip an object's effective active state are passed to the
 * runtime, which activates or deactivates the whole subtree. Objects without a runtime just change
 * their own data.
 */
#include "engine/core/Object.hpp"

#include <algorithm>
#include <sstream>

#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

Object::Object(std::string objectName) : name(std::move(objectName)) {}

Object::~Object() {
  // Components before children, so a component's destructor still sees its subtree.
  components_.clear();
  children_.clear();
}

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

// Defined here because the header's templates need it while Component is only forward-declared
// there.
bool Object::IsDestroyed(const Component* component) {
  return !component->Alive();
}

void Object::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Read before the flag changes, to compare with the state after. Under an inactive parent both
  // are false, so the flag changes without a call to the runtime.
  bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  if (!runtime_) return;
  bool nowActive = ActiveInHierarchy();
  if (wasActive && !nowActive) runtime_->DeactivateTree(*this);
  if (!wasActive && nowActive) runtime_->ActivateTree(*this);
}

std::vector<Object*> Object::Children() const {
  std::vector<Object*> out;
  out.reserve(children_.size());
  for (const auto& child : children_) out.push_back(child.get());
  return out;
}

// Each part takes the first child of that name and never backtracks, so with two children called
// "Panel" only the first is searched. An empty path returns this object.
Object* Object::Find(const std::string& path) const {
  std::stringstream stream(path);
  std::string part;
  const Object* at = this;
  while (std::getline(stream, part, '/')) {
    const Object* next = nullptr;
    for (const auto& child : at->children_)
      if (child->name == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Object*>(at);
}

bool Object::IsDescendantOf(const Object* ancestor) const {
  for (const Object* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

int Object::SiblingIndex() const {
  if (!parent_ && !runtime_) return 0;
  const auto& list = parent_ ? parent_->children_ : runtime_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Object::SetSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : runtime_ ? &runtime_->roots_ : nullptr;
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == this; });
  if (it == list->end()) return;
  // Ownership moves out first, so erasing the emptied slot does not destroy this object. The index
  // counts places after removal: moving A in [A, B, C] to 1 gives [B, A, C].
  std::unique_ptr<Object> self = std::move(*it);
  list->erase(it);
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, std::move(self));
}

void Object::SetParent(Object* newParent, bool keepWorldPlacement) {
  // Moving under itself or a descendant would form an ownership cycle cut off from the tree.
  if (newParent == parent_ || newParent == this || (newParent && newParent->IsDescendantOf(this))) return;
  // World placement and active state depend on the ancestors, so they are read before the links
  // change.
  glm::vec3 position = transform.Position();
  glm::quat rotation = transform.Rotation();
  glm::vec3 scale = transform.LossyScale();
  bool wasActive = ActiveInHierarchy();

  auto* from = parent_ ? &parent_->children_ : runtime_ ? &runtime_->roots_ : nullptr;
  std::unique_ptr<Object> self;
  if (from) {
    auto it = std::find_if(from->begin(), from->end(), [&](const auto& p) { return p.get() == this; });
    if (it == from->end()) return;
    self = std::move(*it);
    from->erase(it);
  } else {
    return;  // a detached root is owned by whoever made it
  }
  Runtime* runtime = runtime_ ? runtime_ : newParent ? newParent->runtime_ : nullptr;
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(self));
  else if (runtime)
    runtime->roots_.push_back(std::move(self));

  if (keepWorldPlacement) {
    transform.Position(position);
    transform.Rotation(rotation);
    // Dividing by the new parent's scale keeps the world size: 6 under a parent of 2 becomes a
    // local 3. An axis where the parent is 0 takes the world value undivided.
    glm::vec3 parentScale = newParent ? newParent->transform.LossyScale() : glm::vec3(1.0f);
    for (int i = 0; i < 3; ++i)
      transform.localScale[i] = parentScale[i] != 0 ? scale[i] / parentScale[i] : scale[i];
  }
  // Comes last, so the runtime's activation work meets the new parent and the final placement.
  if (runtime_) {
    bool nowActive = ActiveInHierarchy();
    if (wasActive && !nowActive) runtime_->DeactivateTree(*this);
    if (!wasActive && nowActive) runtime_->ActivateTree(*this);
  }
}

Object* Object::AttachChild(std::unique_ptr<Object> child) {
  if (runtime_) return runtime_->Adopt(std::move(child), this);
  child->parent_ = this;
  children_.push_back(std::move(child));
  return children_.back().get();
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component));
  if (runtime_) {
    // Listed even when inactive, but created and enabled here only if every ancestor is active
    // too. On a detached object neither step runs.
    runtime_->List(*raw);
    if (ActiveInHierarchy()) runtime_->CreateAndEnable(*raw);
  }
  return raw;
}

}  // namespace engine

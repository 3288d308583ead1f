#pragma once
// A scene object: name, tag, layer, active flag, transform, ordered children and components.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Component;
class Runtime;

class Object : public Lifetime {
 public:
  // A detached object; it joins a scene through Runtime::Adopt or CreateObject.
  explicit Object(std::string objectName = "Object");
  ~Object() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool hidden = false;  // kept out of listings meant for people (the dump's object tree)
  Transform transform{*this};

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Hierarchy. SetParent keeps the world placement unless told otherwise.
  Object* Parent() const { return parent_; }
  void SetParent(Object* newParent, bool keepWorldPlacement = true);
  std::size_t ChildCount() const { return children_.size(); }
  Object* Child(std::size_t index) const { return children_.at(index).get(); }
  std::vector<Object*> Children() const;
  // A descendant by a slash-separated path of names ("Panel/Play"), or null.
  Object* Find(const std::string& path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0) - 1); }
  bool IsDescendantOf(const Object* ancestor) const;
  // Adds a child: in a scene through the runtime (running its lifecycle), else as a plain link
  // while a detached tree is being built.
  Object* AttachChild(std::unique_ptr<Object> child);

  // Components, in the order they were added.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AddComponent(std::move(component));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDestroyed(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDestroyed(c.get())) out.push_back(t);
    return out;
  }
  // This object's or a descendant's component (depth first), skipping inactive objects unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_)
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  Runtime* GetRuntime() const { return runtime_; }

 private:
  friend class Runtime;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
  }
  static bool IsDestroyed(const Component* component);

  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  bool surviveSceneLoad_ = false;
  Object* parent_ = nullptr;
  Runtime* runtime_ = nullptr;  // set while the object is part of a scene
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

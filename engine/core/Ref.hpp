#pragma once
// Liveness handles. Every scene object and component owns a life token that turns false when it
// is destroyed; a Ref holds the token with the pointer, so a reference that outlives its target
// tests empty instead of dangling.
#include <compare>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

struct Life {
  bool alive = true;
};

// Base of everything a Ref can point at.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() { life_->alive = false; }

  bool Alive() const { return life_->alive; }
  const std::shared_ptr<Life>& LifeToken() const { return life_; }

 protected:
  void EndLife() { life_->alive = false; }

 private:
  std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Lifetime*>(target)->LifeToken();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The target while it is alive, else null.
  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Whether this handle was made for `target` (safe to ask while the target is being destroyed).
  bool Refers(const Lifetime& target) const { return life_ && life_ == target.LifeToken(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Life> life_;
};

}  // namespace engine

#pragma once
// Base of every long-lived manager component: one shared instance per concrete type, found in
// the scene or created on first use, reached through the static Instance().
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"

namespace game {

// The type's own name without namespaces ("GameManager").
template <class T>
std::string ShortTypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

template <class T>
class SingletonComponent : public engine::Behaviour {
 public:
  // Once an instance is destroyed the type answers nothing for the rest of the run. A duplicate
  // destroyed while the cached instance lives on does not count: the cached one still serves.
  ~SingletonComponent() override {
    if (!_instance || _instance.Refers(*this)) applicationIsQuitting = true;
  }

  static T* Instance() {
    if (applicationIsQuitting) return nullptr;
    std::lock_guard lock(_lock);
    if (!_instance) {
      engine::Runtime& runtime = engine::Runtime::Current();
      _instance = runtime.FindObjectOfType<T>();
      if (runtime.FindObjectsOfType<T>().size() >= 2) {
        runtime.DontDestroyOnLoad(_instance->GetObject());
        return _instance.Get();
      }
      if (!_instance) {
        engine::Object* object = runtime.CreateObject("(singleton) " + ShortTypeName<T>());
        _instance = object->AddComponent<T>();
        runtime.DontDestroyOnLoad(object);
      }
    }
    return _instance.Get();
  }

  // A new run of the runtime (each test builds its own) starts with fresh statics.
  static void ResetForNewRuntime() {
    std::lock_guard lock(_lock);
    _instance = nullptr;
    applicationIsQuitting = false;
  }

 protected:
  static inline engine::Ref<T> _instance;
  // Re-entrant: creating the instance runs its OnCreate, which may look itself up.
  static inline std::recursive_mutex _lock;
  static inline bool applicationIsQuitting = false;
};

}  // namespace game

#pragma once
// Loads templates and audio clips from the resources store without blocking a frame, optionally makes a live
// copy, and hands the result to a callback. Each operation is a frame task that the caller starts or awaits;
// the store is polled once per physics step.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Template.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Task.hpp"

namespace game {

class PreLoader {
 public:
  using ObjectAction = std::function<void(engine::Object*)>;
  using TemplateAction = std::function<void(std::shared_ptr<engine::Template>)>;
  using AudioAction = std::function<void(std::shared_ptr<engine::AudioClip>)>;

  // A copy at the scene root.
  static engine::Task Load(std::string path, ObjectAction act);
  // A copy under `parent`, keeping the template's local placement.
  static engine::Task Load(std::string path, ObjectAction act, engine::Object* parent);
  // A copy at the scene root, switched by `active` after the callback returns.
  static engine::Task Load(std::string path, ObjectAction act, bool active);
  static engine::Task Load(std::string path, ObjectAction act, engine::Object* parent, bool active);
  // The template itself, no copy.
  static engine::Task LoadRaw(std::string path, TemplateAction act);
  // The audio clip itself, no copy.
  static engine::Task LoadAudio(std::string path, AudioAction act);

  // The object's own component of type T (no search of children), or null.
  template <class T>
  static T* Get(engine::Object* object) {
    return object ? object->GetComponent<T>() : nullptr;
  }

  // Polls an asynchronous request once per physics step until it is done, then one step more.
  template <class T>
  static engine::Task Poll(std::string path, std::shared_ptr<T>& out);

  static void WarnMissing(const std::string& path);

 private:
  static engine::Task Deliver(std::string path, ObjectAction act, bool underParent,
                              engine::Ref<engine::Object> parent, bool switchActive, bool active);
};

template <class T>
engine::Task PreLoader::Poll(std::string path, std::shared_ptr<T>& out) {
  auto request = engine::Resources::LoadAsync<T>(path);
  while (true) {
    bool done = request->IsDone();
    co_await engine::NextPhysicsStep{};
    if (done) break;
  }
  out = request->template Get<T>();
}

}  // namespace game

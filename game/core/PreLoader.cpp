/*
 * Turns a resource path into a callback with a live copy, a template or an audio clip. The Load
 * overloads pick the flags for Deliver, which waits on Poll, makes the copy and reports it;
 * LoadRaw and LoadAudio wait the same way but hand over the shared asset itself. A failed load
 * still reaches the callback, with null and after a warning, so callbacks must test their
 * argument.
 */
#include "game/core/PreLoader.hpp"

#include "engine/core/Runtime.hpp"
#include "game/core/KVX.hpp"

namespace game {

void PreLoader::WarnMissing(const std::string& path) {
  KVX::LogWarning("This Path: " + path + " may not be found, therefore return null");
}

engine::Task PreLoader::Deliver(std::string path, ObjectAction act, bool underParent,
                                engine::Ref<engine::Object> parent, bool switchActive, bool active) {
  std::shared_ptr<engine::Template> loaded;
  co_await Poll<engine::Template>(path, loaded);
  engine::Object* copy = nullptr;
  // If a parent was asked for but is null or was destroyed during the wait, no copy is made,
  // rather than one at the scene root.
  if (loaded && (!underParent || parent))
    copy = engine::Instantiate(*loaded, underParent ? parent.Get() : nullptr);
  if (!copy) {
    WarnMissing(path);
    if (act) act(nullptr);
    co_return;
  }
  // The callback may destroy the copy, so it is tested through a Ref before being switched.
  engine::Ref<engine::Object> alive(copy);
  if (act) act(copy);
  if (switchActive && alive) alive->SetActive(active);
}

engine::Task PreLoader::Load(std::string path, ObjectAction act) {
  return Deliver(std::move(path), std::move(act), false, nullptr, false, true);
}
engine::Task PreLoader::Load(std::string path, ObjectAction act, engine::Object* parent) {
  return Deliver(std::move(path), std::move(act), true, parent, false, true);
}
engine::Task PreLoader::Load(std::string path, ObjectAction act, bool active) {
  return Deliver(std::move(path), std::move(act), false, nullptr, true, active);
}
engine::Task PreLoader::Load(std::string path, ObjectAction act, engine::Object* parent, bool active) {
  return Deliver(std::move(path), std::move(act), true, parent, true, active);
}

engine::Task PreLoader::LoadRaw(std::string path, TemplateAction act) {
  std::shared_ptr<engine::Template> loaded;
  co_await Poll<engine::Template>(path, loaded);
  if (!loaded) WarnMissing(path);
  if (act) act(loaded);
}

engine::Task PreLoader::LoadAudio(std::string path, AudioAction act) {
  std::shared_ptr<engine::AudioClip> loaded;
  co_await Poll<engine::AudioClip>(path, loaded);
  if (!loaded) WarnMissing(path);
  if (act) act(loaded);
}

}  // namespace game

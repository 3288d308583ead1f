/*
 * Turns the JSON asset in map into a record and places its objects under this one. The first frame
 * parses the asset, publishes the record to the GameManager and only then starts the placing task,
 * so the record can be seen while its gameObjects table is still filling. The manager and the task
 * share that one record.
 */
#include "game/environment/TarnfieldMapController.hpp"

#include "engine/assets/Template.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/KVX.hpp"

namespace game {

namespace {

// Reduces a stored path to the form passed to Resources::Load: every "Assets/Resources/" is cut
// out and outer whitespace trimmed, so " Assets/Resources/Prefabs/Decor/Pencil" becomes
// "Prefabs/Decor/Pencil". A blank path gives an empty string, which the caller treats as no
// template.
std::string TemplatePath(std::string path) {
  const std::string prefix = "Assets/Resources/";
  for (auto at = path.find(prefix); at != std::string::npos; at = path.find(prefix))
    path.erase(at, prefix.size());
  auto first = path.find_first_not_of(" \t\r\n");
  auto last = path.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : path.substr(first, last - first + 1);
}

}  // namespace

std::shared_ptr<E_Environment> TarnfieldMapController::ReadMap(const engine::TextAsset& asset) {
  std::string error;
  auto parsed = engine::ParseJson(asset.text, error);
  if (!parsed || !parsed->is_object()) {
    KVX::LogError("Map '" + asset.path + "' is not a map record" + (error.empty() ? "" : ": " + error));
    return nullptr;
  }
  auto record = std::make_shared<E_Environment>();
  engine::ReadContext ctx;
  ctx.source = "map '" + asset.path + "'";
  engine::ReadValue(*parsed, *record, ctx, "map");
  if (auto templates = parsed->find("templates"); templates != parsed->end() && templates->is_object())
    for (auto it = templates->begin(); it != templates->end(); ++it) {
      // std::stoi throws on a key without leading digits or beyond the int range; catching it here
      // costs only that entry.
      try {
        if (it.value().is_string()) record->dicts[std::stoi(it.key())] = it.value().get<std::string>();
      } catch (const std::exception&) {
        ctx.Error("template key \"" + it.key() + "\" is not a number");
      }
    }
  for (const auto& e : ctx.errors) KVX::LogError(e);
  return record;
}

engine::Task TarnfieldMapController::_LoadMap(std::shared_ptr<E_Environment> environment) {
  if (!environment) co_return;
  for (E_Object& object : environment->objs) {
    auto key = environment->dicts.find(object.Key());
    std::string path = key == environment->dicts.end() ? std::string() : TemplatePath(key->second);
    auto templ = path.empty() ? nullptr : engine::Resources::Load<engine::Template>(path);
    if (!templ) {
      // A missing key or template places nothing for that object; the others still come.
      KVX::LogError("Map '" + environment->Level() + "': no template for key " +
                    std::to_string(object.Key()) + (path.empty() ? "" : " at " + path));
    } else if (engine::Object* placed = engine::Instantiate(*templ, GetObject())) {
      // Stored values are thousandths: 1500 becomes 1.5. The result is written back into the
      // record, so a record must pass through here only once.
      object.Position(object.Position() / 1000.0f);
      object.Rotation(object.Rotation() / 1000.0f);
      object.Scale(object.Scale() / 1000.0f);
      placed->transform.localPosition = object.Position();
      placed->transform.EulerAngles(object.Rotation());
      placed->transform.localScale = object.Scale();
      environment->gameObjects[placed] = {object.Position(), object.Rotation(), object.Scale()};
    }
    // Awaited for failed objects too, so the pacing follows the record's length, not the number
    // placed.
    co_await engine::NextPhysicsStep{};
  }
}

void TarnfieldMapController::OnFirstFrame() {
  if (!map) return;
  auto record = ReadMap(*map);
  if (!record) return;
  if (GameManager* gm = GameManager::Instance()) gm->e_environment = record;
  StartTask(_LoadMap(record));
}

}  // namespace game

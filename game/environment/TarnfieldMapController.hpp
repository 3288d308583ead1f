#pragma once
// Places the decoration objects of a map record under its own object, one per physics step. A
// record comes from a JSON asset: the stored record ("l", "objs", "ds") and, beside it, the table
// of template paths by key ("templates": {"1": "Prefabs/Decor/Pencil"}).
#include <memory>
#include <string>

#include "engine/assets/Reflect.hpp"
#include "engine/assets/Resources.hpp"
#include "game/environment/E_Environment.hpp"

namespace game {

class TarnfieldMapController : public engine::Behaviour {
 public:
  std::shared_ptr<engine::TextAsset> map;  // placed on the first frame when set
  ENGINE_REFLECT(TarnfieldMapController, map)

  engine::Task _LoadMap(std::shared_ptr<E_Environment> environment);
  // Reads a map asset; null, with the reason logged, when it is not a map record.
  static std::shared_ptr<E_Environment> ReadMap(const engine::TextAsset& asset);

  void OnFirstFrame() override;
};

}  // namespace game

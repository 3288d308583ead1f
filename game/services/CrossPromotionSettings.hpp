#pragma once
// Where the cross-promotion server is: the asset "CrossPromotion" of the resources store,
// {"serverAddress": "https://..."}. The shipped default is https://crosspromo.scrapbeat.example, a
// placeholder that never resolves (so the game keeps its cached list) until the studio's server
// address is put there.
#include <string>

#include "engine/assets/Reflect.hpp"
#include "engine/assets/Resources.hpp"

namespace game {

class CrossPromotionSettings : public engine::Asset {
 public:
  static constexpr const char* ASSET_PATH = "CrossPromotion";

  std::string serverAddress;  // scheme and host (and port), no trailing slash
  ENGINE_REFLECT(CrossPromotionSettings, serverAddress)
};

}  // namespace game

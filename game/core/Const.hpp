#pragma once
// Resource folders and the fixed totals of the game. Folders end with a slash and are joined to a
// file name by plain concatenation.
#include <string>

namespace game {

struct Const {
  static inline const std::string UI_PATH = "Prefabs/UI/";
  static inline const std::string SFX_PATH = "Audio/SFX/";
  static inline const std::string BGM_PATH = "Audio/BGM/";
  static inline const std::string PARTICLE_PATH = "Prefabs/VFX/";
  static inline const std::string STAGE_PATH = "StageScriptableObject/";
  static inline const std::string ITEM_PATH = "Prefabs/Items/";
  static inline const std::string BASE_PATH = "Prefabs/Bases/";
  static constexpr int TOTAL_BGM = 1;
  static constexpr int TOTAL_STAGE = 9;
  static constexpr int SAMPLE_SIZE = 1024;
};

}  // namespace game

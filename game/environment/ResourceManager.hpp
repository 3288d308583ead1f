#pragma once
// Applies the stage environment's material: the saved choice at start-up, the next one of the
// list at every stage advance. The index is kept under the preferences key "EnviMaterial".
#include <memory>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/core/SingletonComponent.hpp"

namespace game {

class ResourceManager : public SingletonComponent<ResourceManager> {
 public:
  static inline const char* KEY = "EnviMaterial";

  std::vector<std::shared_ptr<engine::Material>> environmentMaterial;
  int counter = 0;
  engine::Ref<engine::MeshRenderer> environmentStage;

  ENGINE_REFLECT(ResourceManager, environmentMaterial, environmentStage)

  void LoadEnvironmentMaterial();
  void SetEnvironmentMaterial();

 private:
  void EnsureRenderer();
  void Apply();
};

}  // namespace game

/*
 * Cycles through a list of materials for the environment's mesh and remembers the index in the
 * preferences. Both public methods settle the counter first and then go through Apply, which looks
 * up the renderer if needed, corrects the index and assigns the material.
 */
#include "game/environment/ResourceManager.hpp"

#include "engine/platform/Prefs.hpp"
#include "game/core/GameManager.hpp"

namespace game {

void ResourceManager::EnsureRenderer() {
  if (environmentStage) return;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->environmentStage)
    environmentStage = gm->environmentStage->GetComponentInChildren<engine::MeshRenderer>(true);
}

void ResourceManager::Apply() {
  EnsureRenderer();
  if (!environmentStage || environmentMaterial.empty()) return;
  // A stored index beyond the list (the list got shorter) starts the cycle again.
  if (counter < 0 || counter >= static_cast<int>(environmentMaterial.size())) counter = 0;
  environmentStage->material = environmentMaterial[counter];
}

void ResourceManager::LoadEnvironmentMaterial() {
  counter = engine::Prefs::GetInt(KEY, 0);
  Apply();
}

void ResourceManager::SetEnvironmentMaterial() {
  int count = static_cast<int>(environmentMaterial.size());
  // With three materials the counter runs 0, 1, 2, 0. An empty list gives a limit of -1, so a
  // counter of 0 stays 0.
  counter = counter >= count - 1 ? 0 : counter + 1;
  engine::Prefs::SetInt(KEY, counter);
  Apply();
}

}  // namespace game

/*
 * Enters two component types into the shared type registry under fixed names and hooks up the
 * loader for animation assets.
 */
#include "engine/anim/AnimTypes.hpp"

#include "engine/anim/AnimationAsset.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/assets/Reflect.hpp"

namespace engine {

void RegisterAnimTypes() {
  TypeRegistry::Get().Register<Animator>("Animator");
  TypeRegistry::Get().Register<ParticleSystem>("ParticleSystem");
  RegisterAnimationLoader();
}

}  // namespace engine

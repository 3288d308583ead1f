#pragma once

namespace engine {

// Registers the animation component types for templates ("Animator", "ParticleSystem") and the
// loader of animation assets (Resources::Load<AnimationAsset>("Animations/Diary")).
void RegisterAnimTypes();

}  // namespace engine

#pragma once
// Gives a spot light a visible beam: a four-sided pyramid from the light to the end of its range,
// in the light's colour, partly opaque at the tip and clear at the far end, rebuilt every frame.
#include "engine/assets/Reflect.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace game {

class VolumetricSpotLight : public engine::Behaviour {
 public:
  float maximumOpacity = 0.25f;
  ENGINE_REFLECT(VolumetricSpotLight, maximumOpacity)

  engine::Ref<engine::MeshRenderer> filter;
  engine::Ref<engine::Light> light;
  engine::Mesh mesh;

  void OnFirstFrame() override;
  void OnFrame() override;
  // The beam of a light, in the light's local space (the beam points along +Z).
  static engine::Mesh BuildBeam(const engine::Light& light, float maximumOpacity);
};

}  // namespace game

/*
 * Looks up the light and renderer on its own object once, then rebuilds the beam mesh each frame,
 * so changes to the light's range, angle or colour show without a notification.
 */
#include "game/feedback/VolumetricSpotLight.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/PortableMath.hpp"

namespace game {

engine::Mesh VolumetricSpotLight::BuildBeam(const engine::Light& light, float maximumOpacity) {
  float range = light.range;
  // Half-width of the far end, from half the spot angle: 90 degrees and range 10 give 10.
  float h = engine::math::Tan(light.spotAngle * 0.5f * 0.017453292f) * range;
  engine::Mesh beam;
  beam.vertices = {{0, 0, 0}, {h, h, range}, {-h, h, range}, {-h, -h, range}, {h, -h, range}};
  engine::Color tip{light.color.r, light.color.g, light.color.b, light.color.a * maximumOpacity};
  engine::Color end{light.color.r, light.color.g, light.color.b, 0.0f};
  beam.colors = {tip, end, end, end, end};
  // Four sides sharing the tip, vertex 0; the far end has no face.
  beam.triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
  return beam;
}

void VolumetricSpotLight::OnFirstFrame() {
  filter = GetComponent<engine::MeshRenderer>();
  light = GetComponent<engine::Light>();
  if (!light || light->type != engine::Light::Type::SPOT)
    engine::Log::Error(
        "Attached Volumetric Light Mesh to a non-supported Light Type. Please use Spotlight lights.");
}

void VolumetricSpotLight::OnFrame() {
  if (!light) return;
  mesh = BuildBeam(*light, maximumOpacity);
  if (filter) filter->mesh = mesh;
}

}  // namespace game

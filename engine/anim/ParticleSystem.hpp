#pragma once
// A particle emitter. Each emission cycle of `duration` seconds starts with a burst of `burstCount`
// particles and emits `rateOverTime` more per second; a looping emitter starts a new cycle when one
// ends, another stops emitting. Every particle starts at the emitter (within `shapeRadius`), moving
// within `coneAngle` of the emitter's up direction, with a lifetime, speed, size, rotation, spin and
// colour drawn from their ranges (x to y; the colour between startColor and startColorAlt); gravity
// pulls it and its colour and size follow the over-life keys until it dies at the end of its
// lifetime. Particles live in world space (they stay where they were emitted when the emitter
// moves) or in the emitter's local space (they move with it).
//
// It plays when its object becomes active if `playOnAwake`; deactivating it clears it. Random draws
// come from a stream that the game's random source derives for `seed` at every Play, so in one run
// equal seeds and equal frame deltas give equal particles, and the game's seed decides them all.
// Drawing them leaves the game's own sequence alone, so effects never change its other choices.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/CameraParams.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/SpriteAsset.hpp"

namespace engine {

struct ColorKey {
  float time = 0.0f;  // fraction of the particle's lifetime, 0..1
  glm::vec4 color{1.0f};
  ENGINE_REFLECT(ColorKey, time, color)
};

struct CurveKey {
  float time = 0.0f;  // fraction of the particle's lifetime, 0..1
  float value = 1.0f;
  ENGINE_REFLECT(CurveKey, time, value)
};

struct Particle {
  glm::vec3 position{0.0f};  // in the simulation space
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float startSize = 1.0f;
  glm::vec4 startColor{1.0f};
  float rotation = 0.0f;  // degrees about the view axis
  float angularVelocity = 0.0f;

  float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Drawable {
 public:
  bool playOnAwake = true;
  bool looping = true;
  float duration = 1.0f;
  int burstCount = 0;
  float rateOverTime = 10.0f;
  int maxParticles = 1000;
  glm::vec2 startLifetime{1.0f};
  glm::vec2 startSpeed{1.0f};
  glm::vec2 startSize{0.1f};
  glm::vec2 startRotation{0.0f};
  glm::vec2 angularVelocity{0.0f};
  glm::vec4 startColor{1.0f};
  glm::vec4 startColorAlt{1.0f};
  float coneAngle = 25.0f;  // half angle in degrees; 180 emits in every direction
  float shapeRadius = 0.0f;
  glm::vec3 gravity{0.0f};              // world units per second squared, in world space
  std::vector<ColorKey> colorOverLife;  // by time; multiplies the start colour (none keeps it)
  std::vector<CurveKey> sizeOverLife;   // by time; multiplies the start size (none keeps it)
  bool worldSpace = false;
  bool unscaledTime = false;
  int sortingOrder = 0;
  int seed = 0;
  // What each particle shows; none draws plain squares of the particle's colour.
  std::shared_ptr<SpriteAsset> sprite;
  ENGINE_REFLECT(ParticleSystem, sprite, playOnAwake, looping, duration, burstCount, rateOverTime,
                 maxParticles, startLifetime, startSpeed, startSize, startRotation, angularVelocity,
                 startColor, startColorAlt, coneAngle, shapeRadius, gravity, colorOverLife, sizeOverLife,
                 worldSpace, unscaledTime, sortingOrder, seed)

  // Starts emitting from the beginning of a cycle (with its burst); nothing while already emitting.
  void Play();
  // Stops emitting; the particles already out live out their lifetimes.
  void Stop();
  // Removes every particle.
  void Clear();
  bool IsEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }

  const std::vector<Particle>& Particles() const { return particles_; }
  glm::vec4 ColorOf(const Particle& particle) const;
  float SizeOf(const Particle& particle) const;
  glm::vec3 WorldPositionOf(const Particle& particle) const;

  // Adds the particles, oldest first, as one item of quads facing the camera: each the sprite's
  // rectangle about its pivot with its longer side `SizeOf` world units, turned by the particle's
  // rotation, tinted by `ColorOf`; on the object's layer, ordered by `sortingOrder` and then by the
  // emitter's depth.
  void Draw(DrawList& list, const CameraParams& camera) override { DrawParticles(list, camera); }
  void DrawParticles(DrawList& list, const CameraParams& camera) const;

  // Advances by `delta` seconds: ages, moves and removes particles, then emits (the animation step
  // calls it).
  void Simulate(float delta);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float Between(glm::vec2 range) { return random_.FloatRange(range.x, range.y); }
  void Emit(int count);
  void EmitOver(float seconds);

  std::vector<Particle> particles_;
  Random random_;
  float cycleTime_ = 0.0f;
  float rateCarry_ = 0.0f;  // fraction of a particle owed by the rate
  bool emitting_ = false;
};

}  // namespace engine

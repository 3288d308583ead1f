/*
 * Emits, moves and draws the particles of one emitter. Simulate ages and moves the living
 * particles, removes the expired ones and then emits for the same span of time; DrawParticles
 * turns what is left into quads facing the camera. The worldSpace flag decides in which space
 * positions and velocities are stored, so Emit, Simulate and WorldPositionOf have to agree on it.
 * Emit draws from random_, which Play sets up from the seed, so reordering those draws changes
 * what a seed produces.
 */
#include "engine/anim/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/PortableMath.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

namespace {

// The shortest cycle; a looping emitter of zero duration would otherwise never leave a step.
constexpr float MIN_DURATION = 1e-3f;
// Float ages add up to a lifetime only within rounding.
constexpr float AGE_EPSILON = 1e-5f;

// Interpolates linearly between keys, which must be in order of time, and holds the end values
// outside them. Values 1 at 0.2 and 0 at 0.6 give 0.75 at t = 0.3. Without keys the result is
// `none`.
template <class Key, class Value>
Value SampleKeys(const std::vector<Key>& keys, float t, Value Key::*member, Value none) {
  if (keys.empty()) return none;
  auto next = std::find_if(keys.begin(), keys.end(), [t](const Key& k) { return k.time > t; });
  if (next == keys.begin()) return keys.front().*member;
  if (next == keys.end()) return keys.back().*member;
  const Key& from = *(next - 1);
  float span = next->time - from.time;
  float k = span > 0.0f ? (t - from.time) / span : 1.0f;
  return from.*member * (1.0f - k) + (*next).*member * k;
}

}  // namespace

void ParticleSystem::Play() {
  // A second Play while emitting neither restarts the cycle nor adds a burst.
  if (emitting_) return;
  // Set up before the burst below, which already draws from it.
  random_ = Runtime::Current().GetRandom().Derive(static_cast<std::uint32_t>(seed));
  emitting_ = true;
  cycleTime_ = 0.0f;
  rateCarry_ = 0.0f;
  Emit(burstCount);
}

void ParticleSystem::Stop() {
  // Particles already in flight live on; Clear is what removes them.
  emitting_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

// Particles beyond maxParticles are dropped, not kept for later.
void ParticleSystem::Emit(int count) {
  const Transform& transform = GetTransform();
  float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.lifetime = std::max(Between(startLifetime), 0.0f);
    float speed = Between(startSpeed);
    p.startSize = std::max(Between(startSize), 0.0f);
    p.rotation = Between(startRotation);
    p.angularVelocity = Between(angularVelocity);
    float blend = random_.Value();
    p.startColor = startColor * (1.0f - blend) + startColorAlt * blend;
    // A direction within the cone around +Y, uniform over the sphere's cap.
    float cosTheta = 1.0f - random_.Value() * (1.0f - math::Cos(cone));
    // Rounding could push the difference just below zero, and its root would be NaN. At a cone
    // angle of 180 degrees cosTheta spans 1 to -1, the whole sphere.
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = random_.FloatRange(0.0f, 2.0f * math::PI);
    glm::vec3 direction(sinTheta * math::Cos(phi), cosTheta, sinTheta * math::Sin(phi));
    glm::vec3 offset(0.0f);
    if (shapeRadius > 0.0f) {
      // A point in the unit ball, by rejection.
      do {
        // A little over half of the cube's points lie in the ball, so this takes about two tries
        // on average, and the number of random draws differs between particles.
        offset.x = random_.FloatRange(-1.0f, 1.0f);
        offset.y = random_.FloatRange(-1.0f, 1.0f);
        offset.z = random_.FloatRange(-1.0f, 1.0f);
      } while (glm::dot(offset, offset) > 1.0f);
      offset *= shapeRadius;
    }
    // In world space a particle takes the emitter's pose at birth and is then independent of it;
    // in local space it keeps following the emitter.
    if (worldSpace) {
      p.position = transform.TransformPoint(offset);
      p.velocity = transform.TransformDirection(direction) * speed;
    } else {
      p.position = offset;
      p.velocity = direction * speed;
    }
    particles_.push_back(p);
  }
}

void ParticleSystem::EmitOver(float seconds) {
  // The fraction is carried over, or a low rate would never emit. At 10 a second and steps of
  // 0.016 each step adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
  rateCarry_ += std::max(rateOverTime, 0.0f) * seconds;
  auto whole = static_cast<int>(std::floor(rateCarry_));
  rateCarry_ -= static_cast<float>(whole);
  Emit(whole);
}

void ParticleSystem::Simulate(float delta) {
  if (delta <= 0.0f) return;
  // Gravity is given in world directions, so for local particles it is turned back into the
  // emitter's frame; otherwise it would tilt with the emitter.
  glm::vec3 pull = worldSpace ? gravity : glm::inverse(GetTransform().Rotation()) * gravity;
  for (Particle& p : particles_) {
    p.age += delta;
    // The velocity is updated first and the position uses the new one; swapping the two would
    // change the paths.
    p.velocity += pull * delta;
    p.position += p.velocity * delta;
    p.rotation += p.angularVelocity * delta;
  }
  // Done before emission, so that expired particles make room under maxParticles and new ones
  // start at age 0.
  std::erase_if(particles_, [](const Particle& p) { return p.age + AGE_EPSILON >= p.lifetime; });

  float length = std::max(duration, MIN_DURATION);
  float remaining = delta;
  // A step may cross the end of a cycle, so it is split there. With duration 1, cycleTime_ at 0.9
  // and a delta of 0.25, it emits for 0.1, starts the next cycle with its burst and emits for the
  // other 0.15. Without looping, emission stops at the end and the 0.15 is discarded.
  while (emitting_ && remaining > 0.0f) {
    float left = length - cycleTime_;
    if (remaining < left) {
      EmitOver(remaining);
      cycleTime_ += remaining;
      break;
    }
    EmitOver(left);
    remaining -= left;
    cycleTime_ = 0.0f;
    if (looping)
      Emit(burstCount);
    else
      emitting_ = false;
  }
}

// The keys are looked up by normalized age, not by seconds, and multiply the colour given at
// birth; without keys that colour stays.
glm::vec4 ParticleSystem::ColorOf(const Particle& particle) const {
  return particle.startColor *
         SampleKeys(colorOverLife, particle.NormalizedAge(), &ColorKey::color, glm::vec4(1.0f));
}

float ParticleSystem::SizeOf(const Particle& particle) const {
  return particle.startSize * SampleKeys(sizeOverLife, particle.NormalizedAge(), &CurveKey::value, 1.0f);
}

glm::vec3 ParticleSystem::WorldPositionOf(const Particle& particle) const {
  return worldSpace ? particle.position : GetTransform().TransformPoint(particle.position);
}

void ParticleSystem::DrawParticles(DrawList& list, const CameraParams& camera) const {
  if (particles_.empty()) return;
  const Sprite* shown = sprite ? &sprite->sprite : nullptr;
  const Texture* texture = shown ? shown->GetTexture() : nullptr;
  // A sprite without a usable texture draws nothing. With no sprite at all, drawing goes on with a
  // null texture and the square defaults below.
  if (sprite && (!texture || texture->Empty())) return;
  // The sprite's rectangle in texture fractions, its pivot, and its width and height for a size of 1.
  glm::vec2 uvMin(0.0f), uvMax(1.0f), pivot(0.5f), shape(1.0f);
  if (sprite) {
    const Rect& r = shown->TextureRect();
    glm::vec2 texels(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    uvMin = glm::vec2(r.x, r.y) / texels;
    uvMax = glm::vec2(r.XMax(), r.YMax()) / texels;
    pivot = shown->Pivot();
    float longer = std::max(r.width, r.height);
    if (longer <= 0.0f) return;
    // The size applies to the longer side: a rectangle of 64 by 32 gives a shape of 1 by 0.5.
    shape = glm::vec2(r.width, r.height) / longer;
  }
  // The first two columns of the camera's world matrix are its right and up axes; normalizing
  // removes any scale, which would otherwise stretch the quads.
  glm::vec3 right = glm::normalize(glm::vec3(camera.world[0]));
  glm::vec3 up = glm::normalize(glm::vec3(camera.world[1]));
  const glm::vec2 corners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

  std::vector<Vertex> quads;
  quads.reserve(particles_.size() * 4);
  for (const Particle& p : particles_) {
    glm::vec3 centre = WorldPositionOf(p);
    float size = SizeOf(p);
    glm::vec4 c = ColorOf(p);
    float turn = glm::radians(p.rotation);
    float cs = math::Cos(turn), sn = math::Sin(turn);
    for (const glm::vec2& corner : corners) {
      // The pivot is taken off before turning, so the quad spins about it and the pivot sits on
      // the particle's position. Corner (1, 1) with pivot 0.5, shape (1, 0.5) and size 2 gives (1,
      // 0.5).
      glm::vec2 local = (corner - pivot) * shape * size;
      glm::vec2 turned(local.x * cs - local.y * sn, local.x * sn + local.y * cs);
      Vertex v;
      v.position = centre + right * turned.x + up * turned.y;
      v.uv = uvMin + (uvMax - uvMin) * corner;
      v.color = Color{c.r, c.g, c.b, c.a};
      quads.push_back(v);
    }
  }
  DrawOptions options;
  options.sortingOrder = sortingOrder;
  options.layer = GetObject()->layer;
  // One sort point serves the whole emitter; its particles are not sorted among themselves and go
  // in as they are stored.
  options.sortPoint = GetTransform().Position();
  list.AddQuads(quads, texture, WHITE, options);
}

void ParticleSystem::OnEnable() {
  if (Runtime* runtime = GetObject()->GetRuntime()) AnimationSystem::Of(*runtime).Add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  // A disabled emitter is no longer simulated, so particles left here would reappear frozen in
  // place when it is enabled again.
  Clear();
  if (Runtime* runtime = GetObject()->GetRuntime())
    if (auto* system = runtime->GetSystem<AnimationSystem>()) system->Remove(*this);
}

}  // namespace engine

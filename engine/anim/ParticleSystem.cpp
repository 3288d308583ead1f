#include "engine/anim/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

namespace {

// The shortest cycle; a looping emitter of zero duration would otherwise never leave a step.
constexpr float MIN_DURATION = 1e-3f;
// Float ages add up to a lifetime only within rounding.
constexpr float AGE_EPSILON = 1e-5f;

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
  if (emitting_) return;
  // PCG32 seeding: the increment is fixed, the seed is added between two steps.
  rng_ = 0;
  Random01();
  rng_ += static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed));
  Random01();
  emitting_ = true;
  cycleTime_ = 0.0f;
  rateCarry_ = 0.0f;
  Emit(burstCount);
}

void ParticleSystem::Stop() {
  emitting_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

float ParticleSystem::Random01() {
  std::uint64_t old = rng_;
  rng_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  std::uint32_t bits = (shifted >> rot) | (shifted << ((0u - rot) & 31u));
  return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
  const Transform& transform = GetTransform();
  float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.lifetime = std::max(Random(startLifetime), 0.0f);
    float speed = Random(startSpeed);
    p.startSize = std::max(Random(startSize), 0.0f);
    p.rotation = Random(startRotation);
    p.angularVelocity = Random(angularVelocity);
    float blend = Random01();
    p.startColor = startColor * (1.0f - blend) + startColorAlt * blend;
    // A direction within the cone around +Y, uniform over the sphere's cap.
    float cosTheta = 1.0f - Random01() * (1.0f - std::cos(cone));
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = 2.0f * std::numbers::pi_v<float> * Random01();
    glm::vec3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    glm::vec3 offset(0.0f);
    if (shapeRadius > 0.0f) {
      // A point in the unit ball, by rejection.
      do {
        offset = glm::vec3(Random01(), Random01(), Random01()) * 2.0f - 1.0f;
      } while (glm::dot(offset, offset) > 1.0f);
      offset *= shapeRadius;
    }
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
  rateCarry_ += std::max(rateOverTime, 0.0f) * seconds;
  auto whole = static_cast<int>(std::floor(rateCarry_));
  rateCarry_ -= static_cast<float>(whole);
  Emit(whole);
}

void ParticleSystem::Simulate(float delta) {
  if (delta <= 0.0f) return;
  glm::vec3 pull = worldSpace ? gravity : glm::inverse(GetTransform().Rotation()) * gravity;
  for (Particle& p : particles_) {
    p.age += delta;
    p.velocity += pull * delta;
    p.position += p.velocity * delta;
    p.rotation += p.angularVelocity * delta;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age + AGE_EPSILON >= p.lifetime; });

  float length = std::max(duration, MIN_DURATION);
  float remaining = delta;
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
    shape = glm::vec2(r.width, r.height) / longer;
  }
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
    float cs = std::cos(turn), sn = std::sin(turn);
    for (const glm::vec2& corner : corners) {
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
  options.sortPoint = GetTransform().Position();
  list.AddQuads(quads, texture, WHITE, options);
}

void ParticleSystem::OnEnable() {
  if (Runtime* runtime = GetObject()->GetRuntime()) AnimationSystem::Of(*runtime).Add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
  if (Runtime* runtime = GetObject()->GetRuntime())
    if (auto* system = runtime->GetSystem<AnimationSystem>()) system->Remove(*this);
}

}  // namespace engine

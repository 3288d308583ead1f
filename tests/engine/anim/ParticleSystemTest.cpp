/*
 * Runs particle emitters inside a real runtime and checks how many particles live, where they are,
 * how they look and what they draw. The cases go through AddEmitter, which applies a setup
 * function before the object joins the scene, then step time with Frames, except for the two
 * drawing cases, which draw right after activation. Burst is the base setup: Still and several
 * lambdas call it first and then override fields, so a change to Burst shifts the expected counts
 * and times in many cases.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Renderer.hpp"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // An emitter set up before its object joins the scene, as a template builds it.
  ParticleSystem* AddEmitter(const std::string& name, void (*setup)(ParticleSystem&)) {
    // The setup has to run before Adopt, because joining the scene activates the emitter and a
    // burst is out before the first frame. Settings written afterwards would miss that burst. The
    // runtime takes the object over, so the returned pointer is a plain observer.
    auto object = std::make_unique<Object>(name);
    auto* emitter = object->AddComponent<ParticleSystem>();
    setup(*emitter);
    rt.Adopt(std::move(object));
    return emitter;
  }
  // The default step is a power of two, so sums such as 3 x 0.125 = 0.375 are exact and a lifetime
  // of 0.5 s ends on frame 4, not one later through rounding.
  void Frames(int count, double dt = 0.125) {
    for (int i = 0; i < count; ++i) rt.Frame(dt);
  }
  Runtime rt;
};

// One cycle with 12 particles and no rate. Both ends of the lifetime range are equal, so the whole
// burst dies in the same frame.
void Burst(ParticleSystem& p) {
  p.looping = false;
  p.duration = 0.25f;
  p.burstCount = 12;
  p.rateOverTime = 0.0f;
  p.startLifetime = {0.5f, 0.5f};
}

TEST_F(ParticleSystemTest, BurstSpawnsItsCountOnActivationAndDiesAfterTheLifetime) {
  ParticleSystem* p = AddEmitter("burst", Burst);
  EXPECT_EQ(p->Particles().size(), 12u);
  Frames(3);  // 0.375 s
  EXPECT_EQ(p->Particles().size(), 12u);
  EXPECT_FALSE(p->IsEmitting());  // the cycle of 0.25 s is over
  EXPECT_TRUE(p->IsAlive());
  Frames(1);  // 0.5 s
  EXPECT_TRUE(p->Particles().empty());
  EXPECT_FALSE(p->IsAlive());
  // One more second spans four cycles of 0.25 s, so an emitter that kept looping would show new
  // particles here.
  Frames(8);
  EXPECT_TRUE(p->Particles().empty());
}

TEST_F(ParticleSystemTest, RateEmitsOverTheCycleAndALoopBurstsAgain) {
  // Looping is left at its default, which the second burst below relies on. The lifetime of 10 s
  // outlasts the test, so the particle count equals everything emitted so far.
  ParticleSystem* p = AddEmitter("rate", [](ParticleSystem& e) {
    e.duration = 1.0f;
    e.burstCount = 3;
    e.rateOverTime = 8.0f;
    e.startLifetime = {10.0f, 10.0f};
  });
  Frames(4);  // half a cycle: the burst and 4 from the rate
  EXPECT_EQ(p->Particles().size(), 7u);
  // 3 from the burst and 8 from the rate make 11 for the first cycle; the burst of the next adds
  // 3, giving 14.
  Frames(4);  // the cycle ends and the next starts with its burst
  EXPECT_EQ(p->Particles().size(), 14u);
  // Stop ends emission but leaves living particles alone; it takes Clear to remove them.
  p->Stop();
  Frames(4);
  EXPECT_EQ(p->Particles().size(), 14u);
  p->Clear();
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesAScaledEmitter) {
  ParticleSystem* p = AddEmitter("burst", Burst);
  // The burst came out on activation, before the clock stopped. The 10 frames would be 1.25 s of
  // scaled time, well past the lifetime of 0.5 s, so surviving particles show that their age stood
  // still.
  rt.GetClock().timeScale = 0.0;
  Frames(10);
  EXPECT_EQ(p->Particles().size(), 12u);
  rt.GetClock().timeScale = 1.0;
  Frames(4);
  EXPECT_TRUE(p->Particles().empty());
}

// The ranges have different ends so that the particles depend on random draws and a change of seed
// becomes visible.
void Spray(ParticleSystem& p) {
  p.burstCount = 20;
  p.rateOverTime = 5.0f;
  p.startLifetime = {1.0f, 3.0f};
  p.startSpeed = {1.0f, 4.0f};
  p.startSize = {0.1f, 0.5f};
  p.coneAngle = 60.0f;
  p.shapeRadius = 0.5f;
  p.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
  p.startColorAlt = {0.0f, 0.0f, 1.0f, 1.0f};
  p.seed = 7;
}

TEST_F(ParticleSystemTest, EqualSeedsGiveEqualParticlesAndOtherSeedsOthers) {
  ParticleSystem* a = AddEmitter("a", Spray);
  ParticleSystem* b = AddEmitter("b", Spray);
  ParticleSystem* c = AddEmitter("c", [](ParticleSystem& e) {
    Spray(e);
    e.seed = 8;
  });
  // 0.625 s is shorter than the smallest lifetime of 1 s, so no particle has died and equal
  // indices mean the same particle in both emitters.
  Frames(5);
  ASSERT_EQ(a->Particles().size(), b->Particles().size());
  for (std::size_t i = 0; i < a->Particles().size(); ++i) {
    EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
    EXPECT_EQ(a->Particles()[i].startColor, b->Particles()[i].startColor);
  }
  EXPECT_NE(a->Particles()[0].position, c->Particles()[0].position);
  // Draws stay within their ranges and the cone around +Y.
  for (const Particle& p : c->Particles()) {
    EXPECT_GE(p.lifetime, 1.0f);
    EXPECT_LE(p.lifetime, 3.0f);
    EXPECT_GE(p.startSize, 0.1f);
    EXPECT_LE(p.startSize, 0.5f);
    // One random factor blends the two colours: at 0.3 the red is 0.7 and the blue 0.3. Drawing
    // the channels separately would break the sum of 1.
    EXPECT_NEAR(p.startColor.r + p.startColor.b, 1.0f, 1e-5f);
    float speed = glm::length(p.velocity);
    // The cone angle is measured from the axis, not across the whole cone, so the upward part is
    // at least half the speed. The slack absorbs rounding.
    EXPECT_GE(p.velocity.y, speed * 0.5f - 1e-4f);  // cos 60
  }
}

// Without speed a particle stays where it was emitted, so a change in its world position can come
// from the emitter alone.
void Still(ParticleSystem& p) {
  Burst(p);
  p.startLifetime = {5.0f, 5.0f};
  p.startSpeed = {0.0f, 0.0f};
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAndLocalOnesFollowTheEmitter) {
  ParticleSystem* world = AddEmitter("world", [](ParticleSystem& e) {
    Still(e);
    e.worldSpace = true;
  });
  ParticleSystem* local = AddEmitter("local", Still);
  // Both bursts were emitted at the origin on activation, so this move comes after the spawn and
  // separates the two spaces.
  world->GetTransform().localPosition = {3.0f, 0.0f, 0.0f};
  local->GetTransform().localPosition = {3.0f, 0.0f, 0.0f};
  Frames(1);
  EXPECT_EQ(world->WorldPositionOf(world->Particles()[0]), glm::vec3(0.0f));
  EXPECT_EQ(local->WorldPositionOf(local->Particles()[0]), glm::vec3(3.0f, 0.0f, 0.0f));
}

TEST_F(ParticleSystemTest, GravityAndOverLifeKeysShapeEachParticle) {
  ParticleSystem* p = AddEmitter("fall", [](ParticleSystem& e) {
    Burst(e);
    e.burstCount = 1;
    e.startLifetime = {1.0f, 1.0f};
    e.startSpeed = {0.0f, 0.0f};
    e.startSize = {2.0f, 2.0f};
    e.startColor = e.startColorAlt = {1.0f, 0.5f, 0.5f, 1.0f};
    e.gravity = {0.0f, -8.0f, 0.0f};
    e.colorOverLife = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    e.sizeOverLife = {{0.5f, 1.0f}, {1.0f, 0.0f}};
  });
  // Velocity is -8 x 0.75 = -6. At 0.75 of its life the alpha key gives 0.25, and the size key,
  // halfway from 1 at 0.5 to 0 at 1, gives 0.5. Keys multiply the start values: size 2 x 0.5 = 1,
  // green 0.5 x 1 = 0.5.
  Frames(6);  // 0.75 s
  const Particle& q = p->Particles().at(0);
  EXPECT_FLOAT_EQ(q.velocity.y, -6.0f);
  EXPECT_NEAR(p->ColorOf(q).a, 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(p->ColorOf(q).g, 0.5f);
  EXPECT_NEAR(p->SizeOf(q), 1.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlayAndDeactivationClears) {
  ParticleSystem* p = AddEmitter("idle", [](ParticleSystem& e) {
    Burst(e);
    e.playOnAwake = false;
  });
  Frames(2);
  EXPECT_FALSE(p->IsAlive());
  // Play emits the burst at once, without waiting for a frame.
  p->Play();
  EXPECT_EQ(p->Particles().size(), 12u);
  // Deactivation drops the living particles as well as ending emission.
  p->GetObject()->SetActive(false);
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleSystemTest, DrawsOneCameraFacingQuadPerParticleWithItsColourAndSize) {
  ParticleSystem* p = AddEmitter("spark", [](ParticleSystem& e) {
    Burst(e);
    e.burstCount = 3;
    e.startSpeed = {0.0f, 0.0f};
    e.startSize = {2.0f, 2.0f};
    e.startRotation = {90.0f, 90.0f};
    e.startColor = e.startColorAlt = {1.0f, 0.5f, 0.25f, 1.0f};
    e.sortingOrder = 4;
  });
  p->GetObject()->layer = 3;
  p->GetTransform().localPosition = {1.0f, 2.0f, 3.0f};
  // The sprite takes the right half of the width and half of the height: u runs from 20/40 = 0.5
  // to 1 and v ends at 10/20 = 0.5, as checked on the corners below.
  auto texture = std::make_shared<Texture>(40, 20, Color32{255, 255, 255, 255});
  p->sprite = std::make_shared<SpriteAsset>();
  p->sprite->sprite = Sprite(texture, Rect{20.0f, 0.0f, 20.0f, 10.0f}, glm::vec2(0.5f, 0.5f));

  // The camera is turned about two axes, so a quad aligned to the world axes would fail the dot
  // products with forward and up.
  CameraParams camera;
  camera.world = glm::mat4_cast(Transform::FromEuler({30.0f, 45.0f, 0.0f}));
  glm::vec3 forward = glm::vec3(camera.world[2]);
  glm::vec3 up = glm::vec3(camera.world[1]);
  DrawList list;
  p->DrawParticles(list, camera);
  ASSERT_EQ(list.Items().size(), 1u);
  const DrawItem& item = list.Items()[0];
  EXPECT_EQ(item.texture, texture.get());
  EXPECT_EQ(item.options.sortingOrder, 4);
  EXPECT_EQ(item.options.layer, 3);
  // All three particles share one item: 3 x 4 corners make 12 vertices.
  ASSERT_EQ(item.vertexCount, 12u);
  ASSERT_EQ(item.polygonSize, 4u);
  auto quad = list.Vertices().subspan(item.firstVertex, 4);
  glm::vec3 centre = (quad[0].position + quad[1].position + quad[2].position + quad[3].position) / 4.0f;
  EXPECT_LT(glm::distance(centre, glm::vec3(1.0f, 2.0f, 3.0f)), 1e-5f);  // local space: follows the emitter
  // The 2:1 sprite is 2 units wide and 1 tall, turned a quarter: its width runs along the camera's up.
  glm::vec3 bottom = quad[1].position - quad[0].position;
  glm::vec3 side = quad[3].position - quad[0].position;
  EXPECT_NEAR(glm::dot(bottom, forward), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(side, forward), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(bottom, up), 2.0f, 1e-5f);
  EXPECT_NEAR(glm::length(side), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(quad[2].uv.x, 1.0f);
  EXPECT_FLOAT_EQ(quad[0].uv.x, 0.5f);
  EXPECT_FLOAT_EQ(quad[2].uv.y, 0.5f);
  EXPECT_EQ(quad[0].color, (Color{1.0f, 0.5f, 0.25f, 1.0f}));

  // The list still holds the first item, so an unchanged count means that an emitter without
  // particles adds none.
  p->Clear();
  p->DrawParticles(list, camera);
  EXPECT_EQ(list.Items().size(), 1u);
}

TEST_F(ParticleSystemTest, PlainParticlesRenderAsSquaresOfTheirColour) {
  ParticleSystem* p = AddEmitter("dot", [](ParticleSystem& e) {
    Burst(e);
    e.burstCount = 1;
    e.startSpeed = {0.0f, 0.0f};
    e.startSize = {1.0f, 1.0f};
    e.startColor = e.startColorAlt = {1.0f, 0.0f, 0.0f, 1.0f};
  });
  CameraParams camera;
  camera.projection = ProjectionMode::ORTHOGRAPHIC;
  camera.orthographicSize = 2.0f;  // 4 units across 32 pixels: the particle covers 8 x 8
  // The camera looks along its +Z axis, so it stands at -10 to have the particle at the origin in
  // front of it.
  camera.world = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -10.0f));
  camera.backgroundColor = BLACK;
  DrawList list;
  p->DrawParticles(list, camera);
  RenderTexture target(32, 32);
  Renderer(1).Render(camera, list, target);
  // Centred on 16, the square covers pixels 12 to 19 both ways: 13 and 18 lie inside, 21 shows the
  // background.
  EXPECT_EQ(target.GetPixel32(16, 16), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(target.GetPixel32(13, 18), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(target.GetPixel32(16, 21), (Color32{0, 0, 0, 255}));
}

}  // namespace

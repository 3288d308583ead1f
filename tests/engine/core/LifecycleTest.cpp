/*
 * Checks the order in which a Runtime calls the hooks of components and systems, and how lookups,
 * references and transforms follow objects that come and go. Probe and Recorder append a line to
 * one global journal from each hook they override; the tests step the runtime by hand with
 * Frame(seconds) and compare the journal with an exact list. Tests often clear the journal
 * halfway, so a comparison covers just the calls made since then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"

using namespace engine;

namespace {

// Global, so that components and systems can write without being handed a target. It outlives each
// test, which is why the fixture empties it in SetUp.
std::vector<std::string> journal;

// Writes its label and the hook's name, so several probes can share the journal and still be told
// apart.
class Probe : public Behaviour {
 public:
  explicit Probe(std::string label) : label_(std::move(label)) {}
  void OnCreate() override { journal.push_back(label_ + ".create"); }
  void OnEnable() override { journal.push_back(label_ + ".enable"); }
  void OnFirstFrame() override { journal.push_back(label_ + ".first"); }
  void OnPhysicsStep() override { journal.push_back(label_ + ".step"); }
  void OnFrame() override { journal.push_back(label_ + ".frame"); }
  void OnLateFrame() override { journal.push_back(label_ + ".late"); }
  void OnDisable() override { journal.push_back(label_ + ".disable"); }
  void OnDestroy() override { journal.push_back(label_ + ".destroy"); }

 private:
  std::string label_;
};

// Marks where the system phases fall between the component hooks.
class Recorder : public System {
 public:
  void PhysicsStep(double) override { journal.push_back("system.step"); }
  void Input() override { journal.push_back("system.input"); }
  void Animate() override { journal.push_back("system.animate"); }
  void Render() override { journal.push_back("system.render"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  Runtime rt;
};

TEST_F(LifecycleTest, CreateAndEnableRunInsideAddComponentThenFirstFrameOnNextFrame) {
  Object* o = rt.CreateObject("a");
  o->AddComponent<Probe>("p");
  EXPECT_EQ(journal, (std::vector<std::string>{"p.create", "p.enable"}));
  journal.clear();
  rt.Frame(0.01);  // below one physics step
  EXPECT_EQ(journal, (std::vector<std::string>{"p.first", "p.frame", "p.late"}));
}

TEST_F(LifecycleTest, FrameOrderWithSystemsAndPhysicsSteps) {
  rt.AddSystem<Recorder>();
  rt.CreateObject("a")->AddComponent<Probe>("p");
  // Gets create, enable and first out of the way, so that the list below holds a plain frame. Its
  // 0.01 s is too short for a step and carries over into the next frame.
  rt.Frame(0.01);
  journal.clear();
  rt.Frame(0.045);  // 0.055 accumulated: two steps
  // Physics steps come first, each with components before systems. Late hooks follow animation,
  // and rendering closes the frame.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"p.step", "system.step", "p.step", "system.step", "system.input",
                                      "p.frame", "system.animate", "p.late", "system.render"}));
}

// Activity is inherited: the child is never switched off itself, yet its probe stays silent until
// the parent is activated. Both hooks then run inside SetActive, without waiting for a frame.
TEST_F(LifecycleTest, InactiveObjectsGetCreateOnFirstActivation) {
  Object* parent = rt.CreateObject("parent");
  parent->SetActive(false);
  Object* child = rt.CreateObject("child", parent);
  child->AddComponent<Probe>("c");
  EXPECT_TRUE(journal.empty());
  rt.Frame(0.01);
  EXPECT_TRUE(journal.empty());
  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.create", "c.enable"}));
  journal.clear();
  parent->SetActive(false);
  // Deactivation disables but does not destroy. No first-frame call appears because no frame ran
  // while the object was active.
  EXPECT_EQ(journal, (std::vector<std::string>{"c.disable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsTurnEmpty) {
  Object* o = rt.CreateObject("a");
  Probe* p = o->AddComponent<Probe>("p");
  Ref<Object> ref(o);
  Ref<Probe> pref(p);
  journal.clear();
  rt.Destroy(o);
  EXPECT_TRUE(ref);  // still alive until the frame ends
  EXPECT_TRUE(journal.empty());
  rt.Frame(0.01);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
  EXPECT_EQ(pref.Get(), nullptr);
  // The doomed object still gets its whole frame, even its very first one, before disable and
  // destroy run in that order.
  EXPECT_EQ(journal, (std::vector<std::string>{"p.first", "p.frame", "p.late", "p.disable", "p.destroy"}));
  EXPECT_EQ(rt.FindObjectOfType<Probe>(), nullptr);
}

TEST_F(LifecycleTest, ChildrenAreDestroyedWithTheirParent) {
  Object* parent = rt.CreateObject("parent");
  Object* child = rt.CreateObject("child", parent);
  child->AddComponent<Probe>("c");
  Ref<Object> childRef(child);
  // Only the parent is passed in; the child's reference must turn empty all the same.
  rt.Destroy(parent);
  rt.Frame(0.01);
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(rt.Roots().empty());
}

TEST_F(LifecycleTest, LookupsSeeOnlyActiveObjectsAndSurvivorsStayOnUnload) {
  Object* a = rt.CreateObject("a");
  a->AddComponent<Probe>("a");
  Object* b = rt.CreateObject("b");
  b->AddComponent<Probe>("b");
  a->SetActive(false);
  EXPECT_EQ(rt.FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(rt.FindObjectOfType<Probe>()->GetObject(), b);
  rt.DontDestroyOnLoad(b);
  rt.UnloadScene();
  // The inactive object has to go as well, although lookups no longer see it. Only the one marked
  // to survive remains a root.
  rt.Frame(0.01);
  ASSERT_EQ(rt.Roots().size(), 1u);
  EXPECT_EQ(rt.Roots()[0]->name, "b");
}

// Adds a component to its own, dying object on the way out.
class LateJoiner : public Behaviour {
 public:
  void OnDestroy() override { GetObject()->AddComponent<Probe>("late"); }
};

// A lookup must not go stale after its first, empty result. Components join through AddComponent
// and with an adopted tree, and results come in the order of joining.
TEST_F(LifecycleTest, LookupsFollowComponentsJoiningAndLeavingAfterTheFirstLookup) {
  EXPECT_TRUE(rt.FindObjectsOfType<Probe>().empty());  // the list exists from here on
  Object* a = rt.CreateObject("a");
  Probe* first = a->AddComponent<Probe>("a");
  // Built outside the runtime and then handed over. Moving the unique_ptr does not move the
  // object, so the pointer to its probe stays valid.
  auto tree = std::make_unique<Object>("b");
  Probe* second = tree->AddComponent<Probe>("b");
  rt.Adopt(std::move(tree));
  EXPECT_EQ(rt.FindObjectsOfType<Probe>(), (std::vector<Probe*>{first, second}));
  // A base type sees the same components, also when first asked for late.
  EXPECT_EQ(rt.FindObjectsOfType<Behaviour>(), (std::vector<Behaviour*>{first, second}));

  // Destroys the component alone; its object stays.
  rt.Destroy(first);
  Object* dying = rt.CreateObject("dying");
  dying->AddComponent<LateJoiner>();
  rt.Destroy(dying);
  rt.Frame(0.01);
  // Neither the destroyed probe nor the one added during OnDestroy may be listed, as both are gone
  // with the frame.
  EXPECT_EQ(rt.FindObjectsOfType<Probe>(), (std::vector<Probe*>{second}));
  EXPECT_EQ(rt.FindObjectsOfType<Behaviour>(), (std::vector<Behaviour*>{second}));
  EXPECT_EQ(rt.FindObjectOfType<LateJoiner>(), nullptr);
}

TEST(TransformTest, EulerRoundTripAndParenting) {
  Runtime rt;
  Object* parent = rt.CreateObject("p");
  parent->transform.localPosition = {1, 2, 3};
  parent->transform.LocalEulerAngles({0, 90, 0});
  Object* child = rt.CreateObject("c", parent);
  // One unit ahead of a parent at (1, 2, 3) that is turned by 90 degrees: (0, 0, 1) becomes (1, 0,
  // 0), so the world position is (2, 2, 3).
  child->transform.localPosition = {0, 0, 1};
  glm::vec3 world = child->transform.Position();
  EXPECT_NEAR(world.x, 2.0f, 1e-5);  // +Z turned by 90 degrees of yaw points along +X
  EXPECT_NEAR(world.z, 3.0f, 1e-5);
  glm::vec3 euler = Transform::ToEuler(Transform::FromEuler({30, 40, 50}));
  EXPECT_NEAR(euler.x, 30, 1e-3);
  EXPECT_NEAR(euler.y, 40, 1e-3);
  EXPECT_NEAR(euler.z, 50, 1e-3);
  // Detaching keeps the world position, so local x changes from 0 to 2.
  child->SetParent(nullptr);
  EXPECT_NEAR(child->transform.localPosition.x, 2.0f, 1e-5);
}

}  // namespace

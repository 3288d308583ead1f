/*
 * Follows JSON and files on their way into live objects, records and assets. ENGINE_REFLECT names
 * the members that JSON can set, the type registry links component names in a template to classes,
 * and Resources picks a loader and shares the loaded asset. Bad input is reported through the log
 * or a list of errors while the valid parts are still applied. The resource root is static state,
 * so the cases that read files set their own directory first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Reflect.hpp"
#include "engine/assets/Template.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

using namespace engine;

namespace {

class Target : public Behaviour {
 public:
  int hits = 0;
  ENGINE_REFLECT(Target, hits)
};

class Pointer : public Behaviour {
 public:
  // References are written as "#id" in JSON and may name a component or an object; the type of the
  // field decides which one is expected.
  Ref<Target> target;
  Ref<Object> other;
  std::vector<float> weights;
  glm::vec4 colour{1.0f};
  std::string label;
  ENGINE_REFLECT(Pointer, target, other, weights, colour, label)
};

// The root refers to "#t" and "#leaf" before the text defines them, so references can be resolved
// only after the whole tree has been built.
const char* TEMPLATE = R"({
  "name": "Root", "id": "root",
  "components": [{"type": "Pointer", "fields": {"target": "#t", "other": "#leaf", "weights": [1, 2.5],
                  "colour": "#ff800080", "label": "hi"}}],
  "children": [
    {"name": "Leaf", "id": "leaf", "tag": "Item", "layer": 3, "active": false,
     "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 2]},
     "components": [{"type": "Target", "id": "t", "fields": {"hits": 4}}]}
  ]})";

class TemplateTest : public ::testing::Test {
 protected:
  // These names are what "type" in the JSON is looked up by. SetUp runs before each case, so
  // registering the same name again in one process has to work.
  void SetUp() override {
    TypeRegistry::Get().Register<Target>("Target");
    TypeRegistry::Get().Register<Pointer>("Pointer");
  }
  Runtime rt;
};

TEST_F(TemplateTest, InstancesGetTheirOwnCopiesWithReferencesRemapped) {
  Template t;
  t.path = "Test/Root";
  t.root = Json::parse(TEMPLATE);
  Object* a = Instantiate(t);
  Object* b = Instantiate(t);
  ASSERT_TRUE(a && b);
  auto* pa = a->GetComponent<Pointer>();
  auto* pb = b->GetComponent<Pointer>();
  // The leaf is inactive, and Find must still return it.
  Object* leafA = a->Find("Leaf");
  ASSERT_TRUE(pa && pb && leafA);
  // The reference leads into the instance's own tree. A copy that kept pointing at the first
  // instance would pass here for a but fail the comparison with b below.
  EXPECT_EQ(pa->target.Get(), leafA->GetComponent<Target>());
  EXPECT_EQ(pa->other.Get(), leafA);
  EXPECT_NE(pa->target.Get(), pb->target.Get());
  EXPECT_EQ(pa->target->hits, 4);
  EXPECT_EQ(pa->weights, (std::vector<float>{1.0f, 2.5f}));
  // The second pair of digits in "#ff800080" is green: 0x80 is 128, so 128/255.
  EXPECT_NEAR(pa->colour.g, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(leafA->tag, "Item");
  EXPECT_EQ(leafA->layer, 3);
  EXPECT_FALSE(leafA->ActiveSelf());
  EXPECT_NEAR(leafA->transform.LocalEulerAngles().z, 90.0f, 1e-3);
}

TEST_F(TemplateTest, BadTemplatesAreReportedWithTheirPathAndNeverCrash) {
  struct Case {
    const char* json;
    const char* message;
  };
  Case cases[] = {
      {R"({"components": [{"type": "Nope"}]})", "unknown component type \"Nope\""},
      {R"({"components": [{"type": "Target", "fields": {"misses": 1}}]})", "unknown field \"misses\""},
      {R"({"components": [{"type": "Target", "fields": {"hits": "x"}}]})", "hits: expected a number"},
      {R"({"components": [{"type": "Pointer", "fields": {"target": "#ghost"}}]})", "\"#ghost\""},
      {R"({"children": 3})", "\"children\" must be an array"},
      {R"({"transform": {"position": [1, 2]}})", "position: expected an array of 3"},
  };
  // The capture is new for each row, so a message from an earlier row cannot satisfy a later one.
  // A fault costs just the affected part: the object is still created.
  for (const auto& c : cases) {
    LogCapture capture;
    Template t;
    t.path = "Bad/One";
    t.root = Json::parse(c.json);
    EXPECT_NE(Instantiate(t), nullptr) << c.json;
    EXPECT_TRUE(capture.Contains("'Bad/One'")) << c.json;
    EXPECT_TRUE(capture.Contains(c.message)) << c.json;
  }
}

TEST_F(TemplateTest, TruncatedTemplateFileGivesAnErrorNamingTheFile) {
  // The process id keeps test runs that execute side by side out of each other's directories.
  auto dir = std::filesystem::temp_directory_path() / ("scrapbeat-assets-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Prefabs");
  // The temporary stream closes at the end of the statement, so the file is fully written before
  // it is loaded.
  std::ofstream(dir / "Prefabs/Cut.json") << R"({"name": "Cut", "children": [)";
  Resources::SetRoot(dir.string());
  RegisterTemplateLoader();
  LogCapture capture;
  EXPECT_EQ(Resources::Load<Template>("Prefabs/Cut"), nullptr);
  EXPECT_TRUE(capture.Contains("Prefabs/Cut.json"));
  EXPECT_EQ(Resources::Load<Template>("../etc/passwd"), nullptr);
  auto request = Resources::LoadAsync<Template>("Prefabs/Missing");
  // No frame is run while waiting, so the request has to finish by itself, and a failed load must
  // count as done too or this loop would never end.
  while (!request->IsDone()) {
  }
  EXPECT_EQ(request->asset, nullptr);
}

// An asset that holds another one of the store, as a material holds its texture.
struct Holder : Asset {
  // Shared ownership keeps the held asset in use for as long as its holder exists.
  std::shared_ptr<TextAsset> held;
};

TEST(ResourcesTest, UnusedAssetsAreDroppedAlsoWhenOnlyADroppedAssetHeldThem) {
  auto dir = std::filesystem::temp_directory_path() / ("scrapbeat-unload-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const char* name : {"kept", "dropped", "held"})
    std::ofstream(dir / (std::string(name) + ".txt")) << name;
  std::ofstream(dir / "holder.holder") << "held";
  Resources::SetRoot(dir.string());
  Resources::RegisterLoader<Holder>({".holder"},
                                    [](const std::string& bytes, const std::string&, std::string&) {
                                      auto holder = std::make_shared<Holder>();
                                      // The file's content is the name of the asset to hold, so
                                      // one load starts another from inside the loader; the store
                                      // must allow that nesting.
                                      holder->held = Resources::Load<TextAsset>(bytes);
                                      return holder;
                                    });
  auto kept = Resources::Load<TextAsset>("kept");
  // Keeping just the raw pointer leaves the store as the sole owner. It is tested for null before
  // the unload and must not be followed afterwards.
  const TextAsset* dropped = Resources::Load<TextAsset>("dropped").get();
  ASSERT_TRUE(kept && dropped && Resources::Load<Holder>("holder"));

  // "held" becomes unused only once its holder is gone, so a single pass over the store could miss
  // it.
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 3u);  // dropped, holder, then what it held
  EXPECT_EQ(Resources::Load<TextAsset>("kept"), kept);
  auto again = Resources::Load<TextAsset>("dropped");
  ASSERT_TRUE(again);
  // The text comes from disk again, since the first copy was dropped.
  EXPECT_EQ(again->text, "dropped");
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 0u) << "what is held stays";
  std::filesystem::remove_all(dir);
}

struct Record {
  bool flag = true;
  int count = 1;
  std::string name = "x";
  ENGINE_REFLECT(Record, flag, count, name)
};

TEST(RecordJson, ExactTextAndMemberwiseFallback) {
  Record r;
  r.count = 7;
  // Fields appear in the order given to ENGINE_REFLECT, without spaces.
  EXPECT_EQ(ToJson(r), R"({"flag":true,"count":7,"name":"x"})");
  Record back;
  std::vector<std::string> errors;
  // Fields missing from the JSON keep the values they had, so the flag stays true.
  EXPECT_TRUE(FromJson(R"({"count":3})", back, errors));
  EXPECT_EQ(back.count, 3);
  EXPECT_TRUE(back.flag);
  Record bad;
  // A wrong type makes the result false but does not stop the reading: the flag keeps its value
  // and the count after it is still set to 9.
  EXPECT_FALSE(FromJson(R"({"flag":"yes","count":9})", bad, errors));
  EXPECT_TRUE(bad.flag);
  EXPECT_EQ(bad.count, 9);
  EXPECT_FALSE(FromJson("[1,2]", bad, errors));
  // Nesting 100 levels deep has to come back as an ordinary failure as well.
  EXPECT_FALSE(FromJson(std::string(100, '[') + std::string(100, ']'), bad, errors));
}

}  // namespace

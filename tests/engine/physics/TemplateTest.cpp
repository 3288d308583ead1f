/*
 * Builds an object from a JSON template and checks that the physics components arrive with their
 * fields set, then that a bad enum name is reported. Field values pass through the type registry,
 * which can also dump a component back to JSON.
 */
#include <gtest/gtest.h>

#include "engine/assets/Template.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace {

using namespace engine;

TEST(PhysicsTemplateTest, ComponentsAndFieldsReadFromTemplates) {
  // Comes before the build, which finds component types by the names in the JSON.
  RegisterPhysicsTypes();
  Json root = Json::parse(R"({
    "name": "sticker",
    "components": [
      {"type": "Rigidbody2D", "fields": {"bodyType": "KINEMATIC", "gravityScale": 0}},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "offset": [0.5, 0], "size": [2, 3]}},
      {"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [1, 0], [0, 1]]}},
      {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [1, 2, 3]}}
    ]})");
  std::vector<std::string> errors;
  auto object = Build(root, "Prefabs/Sticker", errors);
  ASSERT_TRUE(object);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  auto* body = object->GetComponent<Rigidbody2D>();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->bodyType, RigidbodyType2D::KINEMATIC);
  EXPECT_EQ(body->gravityScale, 0.0f);
  auto* box = object->GetComponent<BoxCollider2D>();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->offset, glm::vec2(0.5f, 0.0f));
  EXPECT_EQ(box->size, glm::vec2(2.0f, 3.0f));
  ASSERT_TRUE(object->GetComponent<PolygonCollider2D>());
  EXPECT_EQ(object->GetComponent<PolygonCollider2D>()->points.size(), 3u);
  ASSERT_TRUE(object->GetComponent<BoxCollider>());
  EXPECT_EQ(object->GetComponent<BoxCollider>()->size, glm::vec3(1, 2, 3));
  // The enum is written out as the name it was read from, not as a number.
  EXPECT_EQ(TypeRegistry::Get().Dump(*body)["bodyType"], "KINEMATIC");

  // Index 0 is the Rigidbody2D entry; the rest of the template stays valid, so exactly one error
  // is expected.
  root["components"][0]["fields"]["bodyType"] = "FLYING";
  errors.clear();
  Build(root, "Prefabs/Sticker", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Prefabs/Sticker"), std::string::npos);
  // The message lists the accepted names, so whoever edits the template can correct it from the
  // error alone.
  EXPECT_NE(errors[0].find("expected DYNAMIC, KINEMATIC or STATIC"), std::string::npos) << errors[0];
}

}  // namespace

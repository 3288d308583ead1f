/*
 * Feeds BoundedJson::Parse texts that sit at a limit or just past it, for nesting depth, string
 * length and total size, and checks that a refusal yields no value and an error naming the reason.
 * Small builders make the texts from a number. A last test parses within the limits and dumps the
 * result to compare member order.
 */
#include "engine/platform/BoundedJson.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// NestedObjects(2) gives {"a":{"a":1}}; the innermost 1 adds no level of its own.
std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  return text + "1" + std::string(depth, '}');
}

std::string WithString(std::size_t length) {
  return "{\"k\":\"" + std::string(length, 'x') + "\"}";
}

std::string WithKey(std::size_t length) {
  return "{\"" + std::string(length, 'k') + "\":1}";
}

TEST(BoundedJsonTest, AcceptsUpToEachLimitAndRejectsOneBeyond) {
  const BoundedJson::Limits limits;
  struct Case {
    std::string name;
    std::string text;
    bool accepted;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"depth 64", Nested(64), true, ""},
      {"depth 65", Nested(65), false, "nesting deeper than 64"},
      {"objects 64 deep", NestedObjects(64), true, ""},
      {"objects 65 deep", NestedObjects(65), false, "nesting deeper than 64"},
      {"string of 64 KiB", WithString(64 * 1024), true, ""},
      {"string one byte longer", WithString(64 * 1024 + 1), false, "longer than 65536"},
      {"escaped string decoded to 64 KiB + 1", "[\"" + std::string(64 * 1024, 'x') + "\\u0041\"]", false,
       "longer than 65536"},
      {"member name one byte longer", WithKey(64 * 1024 + 1), false, "longer than 65536"},
      {"text above the size limit", "[" + std::string(256 * 1024, ' ') + "]", false, "above the limit"},
      {"syntax error", "{\"a\":", false, "parse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto parsed = BoundedJson::Parse(c.text, limits, error);
    EXPECT_EQ(parsed.has_value(), c.accepted);
    if (!c.accepted) {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
}

TEST(BoundedJsonTest, KeepsMemberOrder) {
  std::string error;
  auto parsed = BoundedJson::Parse(R"({"b":1,"a":{"d":2,"c":3}})", {}, error);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->dump(), R"({"b":1,"a":{"d":2,"c":3}})");
}

}  // namespace
}  // namespace engine

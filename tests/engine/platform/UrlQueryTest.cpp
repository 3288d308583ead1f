#include "engine/platform/UrlQuery.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UrlQueryTest, OnlyUnreservedCharactersPassUnencoded) {
  const struct {
    std::string text;
    std::string encoded;
  } cases[] = {
      {"com.scrapbeat.diary_2-x~", "com.scrapbeat.diary_2-x~"},
      {"a b", "a%20b"},
      {"a&plt=7#frag", "a%26plt%3D7%23frag"},
      {"50%+/?", "50%25%2B%2F%3F"},
      {"caf\xc3\xa9", "caf%C3%A9"},
      {std::string("nul\0\xff", 5), "nul%00%FF"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlQuery::Encode(c.text), c.encoded) << c.text;
}

TEST(UrlQueryTest, KeysAndValuesJoinIntoOneQuery) {
  EXPECT_EQ(UrlQuery().Text(), "");
  EXPECT_EQ(UrlQuery().Add("pkg", "a b").Add("plt", "1").Add("k=", "").Text(), "?pkg=a%20b&plt=1&k%3D=");
}

}  // namespace
}  // namespace engine

#include "engine/platform/UrlOpener.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

TEST(UrlOpenerTest, OnlyHttpsOrLoopbackHttpReachesTheHandler) {
  Log::Echo(false);
  UrlOpener::ClearCalls();
  std::vector<std::string> handed;
  UrlOpener::SetHandler([&](const std::string& url) { handed.push_back(url); });
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://play.example/store?id=app", true},
      {"http://127.0.0.1:8080/page", true},
      {"http://play.example/store", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlOpener::Open(c.url), c.opened) << c.url;
  EXPECT_EQ(handed,
            (std::vector<std::string>{"https://play.example/store?id=app", "http://127.0.0.1:8080/page"}));
  ASSERT_EQ(UrlOpener::Calls().size(), std::size(cases));
  EXPECT_EQ(UrlOpener::Calls()[2].params["opened"], false);
  UrlOpener::SetHandler({});
  UrlOpener::ClearCalls();
  Log::Echo(true);
}

}  // namespace
}  // namespace engine

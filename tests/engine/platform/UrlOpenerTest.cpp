#include "engine/platform/UrlOpener.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

TEST(UrlOpenerTest, OnlyHttpsToANamedHostReachesTheHandler) {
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
      {"HTTPS://Play.Example:8443/a", true},
      {"https://a.example.com./x", true},
      {"http://play.example/store", false},
      {"http://127.0.0.1:8080/page", false},
      {"https://user:pass@play.example/", false},
      {"https://user@play.example/", false},
      {"https://:pass@play.example/", false},
      {"https://127.0.0.1/", false},
      {"https://169.254.169.254/latest/meta-data", false},
      {"https://10.0.0.1/", false},
      {"https://192.168.1.1/", false},
      {"https://0x7f000001/", false},
      {"https://2130706433/", false},
      {"https://0177.0.0.1/", false},
      {"https://127.1/", false},
      {"https://[::1]/", false},
      {"https://[fe80::1]/", false},
      {"https://[::ffff:127.0.0.1]/", false},
      {"https://localhost/", false},
      {"https://LOCALHOST./", false},
      {"https://shop.localhost/", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"data:text/html,<b>hi</b>", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlOpener::Open(c.url), c.opened) << c.url;
  EXPECT_EQ(handed, (std::vector<std::string>{"https://play.example/store?id=app",
                                              "https://Play.Example:8443/a", "https://a.example.com./x"}));
  ASSERT_EQ(UrlOpener::Calls().size(), std::size(cases));
  EXPECT_EQ(UrlOpener::Calls()[3].params["opened"], false);
  UrlOpener::SetHandler({});
  UrlOpener::ClearCalls();
  Log::Echo(true);
}

}  // namespace
}  // namespace engine

#include "engine/platform/UrlPolicy.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UrlPolicyTest, HttpsAnywhereAndPlainHttpOnlyToLoopback) {
  struct Case {
    std::string url;
    bool allowed;
    bool loopbackHttp;
  };
  const std::vector<Case> cases = {
      {"https://example.com/config.json", true, false},
      {"HTTPS://Example.com:8443/a?b=c", true, false},
      {"https://127.0.0.1:9/", true, false},
      {"http://127.0.0.1:8080/x", true, true},
      {"http://127.200.3.4/", true, true},
      {"http://localhost/", true, true},
      {"http://LocalHost:1/", true, true},
      {"http://[::1]:8080/", true, true},
      {"http://user:pw@127.0.0.1/", true, true},
      {"http://example.com/", false, false},
      {"http://128.0.0.1/", false, false},
      {"http://10.0.0.1/", false, false},
      {"http://127.0.0.1.example.com/", false, false},
      {"http://localhost.example.com/", false, false},
      {"http://example.com@evil.example/", false, false},
      {"http://[::ffff:8.8.8.8]/", false, false},
      {"http://[::2]/", false, false},
      {"ftp://127.0.0.1/", false, false},
      {"file:///etc/passwd", false, false},
      {"example.com/page", false, false},
      {"https://", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    UrlPolicy::Verdict verdict = UrlPolicy::Check(c.url);
    EXPECT_EQ(verdict.allowed, c.allowed);
    EXPECT_EQ(verdict.loopbackHttp, c.loopbackHttp);
    EXPECT_EQ(verdict.reason.empty(), c.allowed) << verdict.reason;
  }
}

// Names under the top-level names reserved for documentation and tests never resolve; a name that
// only contains one of them elsewhere is an ordinary name.
TEST(UrlPolicyTest, HostsUnderReservedTopLevelNamesAreKnownNeverToResolve) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://crosspromo.scrapbeat.example/crosspromotion/serve_ads_video.php?pkg=a", true},
      {"https://example/", true},
      {"https://A.EXAMPLE./x", true},
      {"https://server.invalid/", true},
      {"http://localhost.test:8080/", true},
      {"https://example.com/", false},
      {"https://test.example.org/", false},
      {"https://examples/", false},
      {"http://127.0.0.1:8080/", false},
  };
  for (const auto& [url, reserved] : cases) EXPECT_EQ(UrlPolicy::Check(url).reservedName, reserved) << url;
}

TEST(UrlPolicyTest, RedirectsToLoopbackHttpOnlyFromLoopbackHttp) {
  UrlPolicy::Verdict local = UrlPolicy::Check("http://127.0.0.1:1/start");
  UrlPolicy::Verdict remote = UrlPolicy::Check("https://example.com/start");
  EXPECT_TRUE(UrlPolicy::CheckRedirect(local, "http://localhost:2/next").allowed);
  EXPECT_TRUE(UrlPolicy::CheckRedirect(local, "https://example.com/").allowed);
  EXPECT_TRUE(UrlPolicy::CheckRedirect(remote, "https://example.org/").allowed);
  EXPECT_FALSE(UrlPolicy::CheckRedirect(remote, "http://127.0.0.1/admin").allowed);
  EXPECT_FALSE(UrlPolicy::CheckRedirect(local, "http://example.com/").allowed);
  EXPECT_FALSE(UrlPolicy::CheckRedirect(remote, "http://example.com/").allowed);
}

}  // namespace
}  // namespace engine

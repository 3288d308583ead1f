// Hosts of outside links as a browser's URL parser reads them: any spelling that it maps onto an
// address or onto this machine is refused, plain names pass.
#include <gtest/gtest.h>

#include "engine/platform/UrlPolicy.hpp"

namespace engine {
namespace {

TEST(UrlLinkHostsTest, LookAlikeHostsAreRefusedAndPlainNamesPass) {
  const char* refused[] = {
      "https://１２７.０.０.１/",     // full-width digits
      "https://127。0。0。1/",        // ideographic full stops
      "https://127｡0｡0｡1/",           // half-width ideographic full stops
      "https://ｌｏｃａｌｈｏｓｔ/",  // full-width letters
      "https://localhost.localdomain/",
      "https://LOCALHOST.LOCALDOMAIN./",
      "https://ip6-localhost/",
      "https://ip6-loopback/x",
      "https://%6c%6f%63%61%6c%68%6f%73%74/",
      "https://store..example/",
      "https://störe.example/",  // a Unicode name (its ASCII form passes)
  };
  for (const char* url : refused) EXPECT_FALSE(UrlPolicy::CheckLink(url).allowed) << url;
  const char* allowed[] = {
      "https://store.example/app",
      "https://xn--stre-6qa.example/",
      "https://cdn-1.videos.example./a.mp4",
  };
  for (const char* url : allowed) EXPECT_TRUE(UrlPolicy::CheckLink(url).allowed) << url;
}

}  // namespace
}  // namespace engine

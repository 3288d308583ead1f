// Hosts of outside links as a browser's URL parser reads them: any spelling that it maps onto an
// address or onto this machine is refused, plain names pass.
#include <gtest/gtest.h>

#include "engine/platform/UrlPolicy.hpp"

namespace engine {
namespace {

TEST(UrlLinkHostsTest, LookAlikeHostsAreRefusedAndPlainNamesPass) {
  const char* refused[] = {
      "https://\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x97.\xEF\xBC\x90.\xEF\xBC\x90.\xEF\xBC\x91/",  // full-width
                                                                                               // 127.0.0.1
      "https://127\xE3\x80\x82"
      "0\xE3\x80\x82"
      "0\xE3\x80\x82"
      "1/",  // ideographic full stops
      "https://127\xEF\xBC\x8E"
      "0\xEF\xBC\x8E"
      "0\xEF\xBC\x8E"
      "1/",  // full-width full stops
      "https://127\xEF\xBD\xA1"
      "0\xEF\xBD\xA1"
      "0\xEF\xBD\xA1"
      "1/",  // half-width ideographic stops
      "https://\xEF\xBD\x8C\xEF\xBD\x8F\xEF\xBD\x83\xEF\xBD\x81\xEF\xBD\x8C\xEF\xBD\x88\xEF\xBD\x8F"
      "\xEF\xBD\x93\xEF\xBD\x94/",  // full-width localhost
      "https://localhost.localdomain/",
      "https://LOCALHOST.LOCALDOMAIN./",
      "https://ip6-localhost/",
      "https://ip6-loopback/x",
      "https://%6c%6f%63%61%6c%68%6f%73%74/",
      "https://store..example/",
      "https://st\xC3\xB6re.example/",  // a Unicode name (its ASCII form passes)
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

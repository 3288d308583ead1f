#include "engine/platform/VideoPlayer.hpp"

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {
namespace {

TEST(VideoPlayerTest, PlaysItsSourceUntilStoppedOrDisabled) {
  Log::Echo(false);
  VideoPlayer::ClearCalls();
  Runtime runtime;
  auto* player = runtime.CreateObject("Panel")->AddComponent<VideoPlayer>();
  player->Play();
  EXPECT_FALSE(player->IsPlaying());  // no source address yet

  player->url = "https://videos.example/a.mp4";
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());

  player->Play();
  player->GetObject()->SetActive(false);
  EXPECT_FALSE(player->IsPlaying());

  EXPECT_EQ(
      VideoPlayer::CallsJson().dump(),
      R"([{"name":"Play","params":{"object":"Panel","url":"","playing":false}},)"
      R"({"name":"Play","params":{"object":"Panel","url":"https://videos.example/a.mp4","playing":true}},)"
      R"({"name":"Stop","params":{"object":"Panel"}},)"
      R"({"name":"Play","params":{"object":"Panel","url":"https://videos.example/a.mp4","playing":true}}])");
  VideoPlayer::ClearCalls();
  Log::Echo(true);
}

}  // namespace
}  // namespace engine

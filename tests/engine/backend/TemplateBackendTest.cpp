// The template backend runs the pump every platform shares: the input before each frame, the
// picture after it, and the loop's end once the game quits.
#include <gtest/gtest.h>

#include "engine/backend/template/TemplateBackend.hpp"
#include "engine/core/Runtime.hpp"

using namespace engine;

namespace {

// Notes where and when the pointer went down and up, lifts the finger on the platform's side
// after the second frame, and quits on the fourth.
class Player : public Behaviour {
 public:
  TemplateBackend* backend = nullptr;
  Runtime* runtime = nullptr;
  long frames = 0;
  long downFrame = -1, upFrame = -1;
  glm::vec2 down{-1.0f}, up{-1.0f};
  void OnFrame() override {
    ++frames;
    if (Input::GetPointerDown()) {
      downFrame = frames;
      down = Input::PointerPosition();
    }
    if (Input::GetPointerUp()) {
      upFrame = frames;
      up = Input::PointerPosition();
    }
    if (frames == 2) backend->Touch(InputEvent::Kind::POINTER_UP, 1000.0f, 0.0f);  // on the right-hand bar
    if (frames == 4) runtime->Quit();
  }
};

TEST(TemplateBackendTest, PumpsInputFramesAndPicturesUntilTheGameQuits) {
  // A 540 x 960 picture on a 1080 x 960 surface: bars of 270 pixels left and right, scale 1.
  RenderTexture picture(540, 960);
  auto made = PlatformBackend({1080, 960, "test", ""});
  auto& backend = dynamic_cast<TemplateBackend&>(*made);
  ASSERT_TRUE(backend.Start());
  Runtime runtime;
  auto* player = runtime.CreateObject("player")->AddComponent<Player>();
  player->backend = &backend;
  player->runtime = &runtime;
  backend.Touch(InputEvent::Kind::POINTER_DOWN, 370.0f, 910.0f);
  EXPECT_EQ(backend.Run(runtime, [&] { return &picture; }), 0);
  EXPECT_EQ(player->frames, 4);
  EXPECT_EQ(backend.FramesShown(), 4);
  // Input queued before a frame reaches that frame, through the letterbox.
  EXPECT_EQ(player->downFrame, 1);
  EXPECT_EQ(player->down, glm::vec2(100.0f, 50.0f));
  EXPECT_EQ(player->upFrame, 3);
  EXPECT_EQ(player->up, glm::vec2(730.0f, 960.0f));
}

TEST(TemplateBackendTest, ASurfaceWithoutSizeDoesNotStart) {
  EXPECT_FALSE(TemplateBackend(0, 960).Start());
}

}  // namespace

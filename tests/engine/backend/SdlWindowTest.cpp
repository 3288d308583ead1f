// Opens the real window on a (virtual) display, clicks a widget with the mouse and with a finger,
// presses F12 and checks what came out.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/demo/WidgetDemo.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/backend/sdl/SdlWindow.hpp"
#include "engine/core/Application.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/CanvasRenderer.hpp"
#include "engine/ui/EventRouter.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTypes.hpp"
#include "engine/ui/WidgetQueries.hpp"

using namespace engine;

namespace {

// Coordinates are window pixels with y running down. Motion and button data are separate members
// of the SDL_Event union, so the type decides which one to fill. SDL copies the event into its
// queue, so a local is enough.
void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

// SDL gives touch positions as fractions of the window from 0 to 1, not pixels. The fixed finger
// id makes a down and a later up belong to the same finger.
void PushFinger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = 7;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// Drives the window from inside its frame loop.
class Script : public Behaviour {
 public:
  // Must be set before the first frame, because calling an empty std::function throws. It receives
  // frame numbers starting at 1.
  std::function<void(long)> step;
  long frame = 0;
  void OnFrame() override { step(++frame); }
};

// Returns the first visible text that starts with "Play pressed" or is the idle prompt, and an
// empty string if neither shows.
std::string Status() {
  for (const auto& text : VisibleTexts())
    if (text.rfind("Play pressed", 0) == 0 || text == "Tap a button") return text;
  return "";
}

TEST(SdlWindowTest, MouseAndTouchPressTheButtonAndF12SavesAPicture) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
  auto data = std::filesystem::temp_directory_path() / ("scrapbeat-window-" + std::to_string(::getpid()));
  // Leftovers from an earlier process with the same id would upset the screenshot count at the
  // end.
  std::filesystem::remove_all(data);
  Resources::SetRoot(std::string(SCRAPBEAT_SOURCE_DIR) + "/assets");
  RegisterUiTypes();
  Screen::SetResolution(540, 960);

  SdlWindow window(540, 960, "Scrapbeat test");
  ASSERT_TRUE(window.Open());
  Runtime runtime;
  EventRouter::Ensure(runtime);
  auto* render = runtime.AddSystem<RenderSystem>(2);
  render->AddOverlay(
      [](RenderTexture& screen, Renderer& renderer) { CanvasRenderer::Render(renderer, screen); });
  app::BuildWidgetDemo();

  std::vector<std::string> seen;
  auto* script = runtime.CreateObject("script")->AddComponent<Script>();
  // The gaps between steps give the window time to read a pushed event and the widget time to
  // react: the mouse goes down on frame 3 and up on frame 5, and the text is read on frame 8.
  script->step = [&](long frame) {
    auto play = FindClickableWidget("play");
    if (!play) return;
    int x = static_cast<int>(play->x);
    // The widget's y counts from the bottom and the window's from the top, so a y of 200 becomes
    // 760.
    int y = 960 - static_cast<int>(play->y);
    switch (frame) {
      case 3:
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        break;
      case 5:
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
        break;
      case 8:
        seen.push_back(Status());
        break;
      case 9:
        PushFinger(SDL_FINGERDOWN, play->x / 540.0f, static_cast<float>(y) / 960.0f);
        break;
      case 11:
        PushFinger(SDL_FINGERUP, play->x / 540.0f, static_cast<float>(y) / 960.0f);
        break;
      case 14:
        seen.push_back(Status());
        break;
      case 15:
        PushKey(SDLK_F12);
        break;
      case 18:
        runtime.Quit();
        break;
      default:
        break;
    }
  };
  RenderTexture* frame = &render->Screen();
  EXPECT_EQ(window.Run(
                runtime, [&] { return frame; }, data.string()),
            0);
  // The second text reaches 2 only if the finger pressed the same button as the mouse, exactly
  // once.
  EXPECT_EQ(seen, (std::vector<std::string>{"Play pressed 1 time", "Play pressed 2 times"}));
  ASSERT_TRUE(std::filesystem::is_directory(data / "screenshots"));
  auto files = std::distance(std::filesystem::directory_iterator(data / "screenshots"), {});
  EXPECT_EQ(files, 1);
  std::filesystem::remove_all(data);
}

TEST(SdlWindowTest, LetterboxMapsWindowPixelsToTheFramebuffer) {
  float x = 0, y = 0;
  // A wide window: the 540 x 960 picture is centred with bars left and right.
  ASSERT_TRUE(SdlWindow::MapToFramebuffer(640, 480, 1280, 960, 540, 960, x, y));
  // The scale is 1 and each bar is (1280 - 540) / 2 = 370 pixels wide, so x is 640 - 370 = 270 and
  // y is 960 - 480 = 480.
  EXPECT_FLOAT_EQ(x, 270.0f);
  EXPECT_FLOAT_EQ(y, 480.0f);
  EXPECT_FALSE(SdlWindow::MapToFramebuffer(10, 480, 1280, 960, 540, 960, x, y));  // on the bar
  // Column 370 is the first one past the left bar, so it already belongs to the picture.
  ASSERT_TRUE(SdlWindow::MapToFramebuffer(370, 0, 1280, 960, 540, 960, x, y));
  EXPECT_FLOAT_EQ(y, 960.0f);  // the top row is the top of the picture
}

// The framebuffer's rows run bottom to top and keep red in the lowest byte; the window wants the
// top row first in its own channel order, the picture centred and stretched smoothly.
TEST(SdlWindowTest, LetterboxDrawsThePictureUprightInTheWindowsChannelOrder) {
  constexpr std::uint32_t RED = 0xFF0000FFu, GREEN = 0xFF00FF00u, BLUE = 0xFFFF0000u, WHITE = 0xFFFFFFFFu;
  // Shifts for red, green and blue, then the bits set for alpha: RED, 0xFF0000FF in the
  // framebuffer, becomes 0xFFFF0000 in the window.
  const SdlWindow::PixelLayout layout{16, 8, 0, 0xFF000000u};  // the usual 32-bit X window
  const auto grey = [](std::uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; };
  const std::uint32_t bar = 0xFF18141Cu;
  struct Case {
    const char* what;
    int frameW, frameH;
    std::vector<std::uint32_t> frame;  // bottom row first
    int width, height;
    std::vector<std::uint32_t> expected;  // top row first
  };
  // In the first case the scale is 1, leaving one bar column on each side, and the frame's second
  // row, BLUE and WHITE, comes out on top. In the second the scale is 2, and the window's pixel
  // centres fall at -0.25, 0.25, 0.75 and 1.25 between the two source pixels. Held to the range 0
  // to 1, these give 0, 63.75, 191.25 and 255, with fractions dropped.
  const Case cases[] = {
      {"bars beside an unscaled picture",
       2,
       2,
       {RED, GREEN, BLUE, WHITE},
       4,
       2,
       {bar, 0xFF0000FFu, 0xFFFFFFFFu, bar, bar, 0xFFFF0000u, 0xFF00FF00u, bar}},
      {"a doubled picture ramps between its pixels",
       2,
       1,
       {0xFF000000u, WHITE},
       4,
       2,
       {grey(0), grey(63), grey(191), grey(255), grey(0), grey(63), grey(191), grey(255)}},
  };
  for (const Case& c : cases) {
    RenderTexture frame(c.frameW, c.frameH);
    std::copy(c.frame.begin(), c.frame.end(), frame.Pixels().begin());
    std::vector<std::uint32_t> window(static_cast<std::size_t>(c.width * c.height), 0u);
    // The row stride is in bytes, hence four per pixel with no padding between rows.
    SdlWindow::DrawLetterboxed(frame, window.data(), c.width, c.height, c.width * 4, layout);
    EXPECT_EQ(window, c.expected) << c.what;
  }
}

}  // namespace

#include "engine/backend/web/WebPage.hpp"

#include <emscripten.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/assets/Resources.hpp"
#include "engine/backend/headless/Harness.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/platform/Haptics.hpp"

namespace engine {

namespace {

struct Page {
  WebPage* backend = nullptr;
  Runtime* runtime = nullptr;
  std::function<RenderTexture*()> framebuffer;
  double last = 0;
  int interval = 0;
  std::array<double, WebPage::FRAME_WINDOW> costs{};
  int costCount = 0;
  bool hidden = false;
};

Page& P() {
  static Page page;
  return page;
}

// Paints the framebuffer into the canvas; its rows run bottom to top, which the canvas's style
// mirrors, so the pixels go in unchanged.
// clang-format off
EM_JS(void, PagePresent, (const void* pixels, int width, int height), {
  var canvas = Module.canvas;
  if (!canvas) return;
  if (canvas.width != width || canvas.height != height) {
    canvas.width = width;
    canvas.height = height;
  }
  var context = Module.canvasContext || (Module.canvasContext = canvas.getContext("2d"));
  var data = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
  context.putImageData(new ImageData(data, width, height), 0, 0);
  if (Module.onFirstFrame) {
    Module.onFirstFrame();
    Module.onFirstFrame = null;
  }
});
// clang-format on

// The game has ended itself (the player chose to leave): the page says goodbye rather than
// standing still on the last frame.
// clang-format off
EM_JS(void, PageQuit, (), {
  if (Module.onQuit) Module.onQuit();
});
// clang-format on

// The haptics go to the browser's vibration where it has one.
// clang-format off
EM_JS(void, PageVibrate, (double milliseconds), {
  if (navigator.vibrate) navigator.vibrate(milliseconds);
});
// clang-format on

// Frames follow the display's animation frames; at a lower target rate only every n-th one.
void SetInterval() {
  int fps = Application::TargetFrameRate();
  int interval = fps > 0 ? std::max(1, static_cast<int>(std::lround(60.0 / fps))) : 1;
  if (interval == P().interval) return;
  P().interval = interval;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
}

}  // namespace

void WebPage::Frame() {
  Page& page = P();
  double now = emscripten_get_now();
  double dt = (now - page.last) / 1000.0;
  page.last = now;
  page.runtime->Frame(dt);
  page.costs[static_cast<std::size_t>(page.costCount++ % WebPage::FRAME_WINDOW)] = emscripten_get_now() - now;
  if (RenderTexture* frame = page.framebuffer(); frame && !page.hidden) page.backend->Present(*frame);
  SetInterval();
  if (page.runtime->QuitRequested()) page.backend->Quit();
}

void WebPage::Present(const RenderTexture& frame) {
  PagePresent(frame.Pixels().data(), frame.Width(), frame.Height());
}

void WebPage::Quit() {
  emscripten_cancel_main_loop();
  PageQuit();
}

int WebPage::Run(Runtime& runtime, const Framebuffer& framebuffer) {
  Page& page = P();
  page.backend = this;
  page.runtime = &runtime;
  page.framebuffer = framebuffer;
  page.last = emscripten_get_now();
  Haptics::Device([](std::int64_t milliseconds) { PageVibrate(static_cast<double>(milliseconds)); });
  emscripten_set_main_loop(Frame, 0, 0);
  SetInterval();
  return 0;
}

std::unique_ptr<Backend> PlatformBackend(const BackendSettings&) {
  return std::make_unique<WebPage>();
}

double WebPage::FrameMilliseconds() {
  const Page& page = P();
  int count = std::min(page.costCount, FRAME_WINDOW);
  if (count == 0) return 0;
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += page.costs[static_cast<std::size_t>(i)];
  return sum / count;
}

}  // namespace engine

// The page's listeners call these with positions already in framebuffer pixels (bottom-left).
extern "C" {

EMSCRIPTEN_KEEPALIVE void PagePointer(int kind, float x, float y) {
  using Kind = engine::InputEvent::Kind;
  Kind kinds[] = {Kind::POINTER_DOWN, Kind::POINTER_MOVE, Kind::POINTER_UP};
  if (kind < 0 || kind > 2) return;
  engine::Input::Push({kinds[kind], {x, y}, 0});
}

EMSCRIPTEN_KEEPALIVE void PageBack() {
  engine::Input::Push({engine::InputEvent::Kind::KEY_DOWN, {}, engine::KEY_BACK});
}

EMSCRIPTEN_KEEPALIVE void PageHidden(int hidden) {
  engine::Page& page = engine::P();
  if (page.hidden == (hidden != 0) || !page.runtime) return;
  page.hidden = hidden != 0;
  page.runtime->SetApplicationPause(page.hidden);
}

EMSCRIPTEN_KEEPALIVE void PageAssetsArriving(int arriving) {
  engine::Resources::Arriving(arriving != 0);
}

// The bands at the top and bottom of the framebuffer that a notch or a system bar covers, in pixels.
EMSCRIPTEN_KEEPALIVE void PageInsets(int top, int bottom) {
  engine::Screen::SetInsets(top, bottom);
}

// How far the later download has come (percent, -1 unknown) and whether it waits for the network.
EMSCRIPTEN_KEEPALIVE void PageAssetsProgress(int percent, int offline) {
  engine::Resources::ArrivingProgress(percent, offline != 0);
}

EMSCRIPTEN_KEEPALIVE double PageFrameMilliseconds() {
  return engine::WebPage::FrameMilliseconds();
}

// The page's state dump, as the headless harness writes it, for the browser tests.
EMSCRIPTEN_KEEPALIVE const char* PageDump() {
  static std::string text;
  text = engine::Harness::Dump().dump();
  return text.c_str();
}
}

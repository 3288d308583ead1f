#include "engine/backend/web/WebPage.hpp"

#include <emscripten.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/assets/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/AndroidPlugin.hpp"
#include "engine/platform/Haptics.hpp"

namespace engine {

namespace {

struct Page {
  Runtime* runtime = nullptr;
  std::function<RenderTexture*()> framebuffer;
  std::function<Rasterizer::Region()> redrawn;
  bool shownAll = false;  // the canvas shows the whole of the last frame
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

// Hands the framebuffer to the page's presenter (page.js, beside this file), which shows it in the
// canvas; its rows run bottom to top. Only columns [x0, x1) of rows [y0, y1) differ from what it
// showed last.
// clang-format off
EM_JS(void, PagePresent, (const void* pixels, int width, int height, int x0, int y0, int x1, int y1), {
  if (Module.present) Module.present(HEAPU8, pixels, width, height, x0, y0, x1, y1);
  if (Module.onFirstFrame) {
    Module.onFirstFrame();
    Module.onFirstFrame = null;
  }
});
// clang-format on

// Each frame's cost in ms (the runtime's frame, then showing it), for a page that asks for them by
// setting Module.frameTimes to a list.
// clang-format off
EM_JS(void, PageFrameTimes, (double frame, double present), {
  if (Module.frameTimes) Module.frameTimes.push([frame, present]);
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

// A shared picture goes to the page, which hands it to the browser's share sheet (or downloads it).
// clang-format off
EM_JS(void, PageShare, (const char* bytes, int size, const char* type), {
  if (Module.onShare) Module.onShare(HEAPU8.slice(bytes, bytes + size), UTF8ToString(type));
});
// clang-format on

// Frames follow the display's animation frames; at a lower target rate only every n-th one.
void SetInterval() {
  int fps = Application::TargetFrameRate();
  // Counted against a 60 Hz display: 30 fps gives 2, 25 fps gives 2.4 and rounds to 2, and rates
  // above 60 stay at 1.
  int interval = fps > 0 ? std::max(1, static_cast<int>(std::lround(60.0 / fps))) : 1;
  if (interval == P().interval) return;
  P().interval = interval;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
}

void Frame() {
  Page& page = P();
  double now = emscripten_get_now();
  double dt = (now - page.last) / 1000.0;
  page.last = now;
  page.runtime->Frame(dt);
  double framed = emscripten_get_now();
  page.costs[static_cast<std::size_t>(page.costCount++ % WebPage::FRAME_WINDOW)] = framed - now;
  if (RenderTexture* frame = page.framebuffer(); frame && !page.hidden) {
    // Frames that went unshown (hidden, or before the first) leave more than the last one's
    // changes to show.
    Rasterizer::Region region = page.redrawn();
    if (!page.shownAll) region = {0, 0, frame->Width(), frame->Height()};
    PagePresent(frame->Pixels().data(), frame->Width(), frame->Height(), region.x0, region.y0, region.x1,
                region.y1);
  }
  page.shownAll = !page.hidden;
  PageFrameTimes(framed - now, emscripten_get_now() - framed);
  SetInterval();
  if (page.runtime->QuitRequested()) {
    emscripten_cancel_main_loop();
    PageQuit();
  }
}

}  // namespace

void WebPage::Run(Runtime& runtime, std::function<RenderTexture*()> framebuffer,
                  std::function<Rasterizer::Region()> redrawn) {
  Page& page = P();
  page.runtime = &runtime;
  page.framebuffer = std::move(framebuffer);
  page.redrawn = std::move(redrawn);
  page.last = emscripten_get_now();
  Haptics::Device([](std::int64_t milliseconds) { PageVibrate(static_cast<double>(milliseconds)); });
  AndroidPlugin::Device([](const std::string& bytes, const std::string& type) {
    PageShare(bytes.data(), static_cast<int>(bytes.size()), type.c_str());
  });
  emscripten_set_main_loop(Frame, 0, 0);
  SetInterval();
}

double WebPage::FrameMilliseconds() {
  const Page& page = P();
  // Until the ring is full only the filled slots count: after 10 frames the sum is divided by 10.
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
  // Kinds are 0 down, 1 move and 2 up; other values are ignored.
  if (kind < 0 || kind > 2) return;
  engine::Input::Push({kinds[kind], {x, y}, 0});
}

EMSCRIPTEN_KEEPALIVE void PageBack() {
  engine::Input::Push({engine::InputEvent::Kind::KEY_DOWN, {}, engine::KEY_BACK});
}

EMSCRIPTEN_KEEPALIVE void PageHidden(int hidden) {
  engine::Page& page = engine::P();
  // Repeated reports are dropped, so the runtime hears only of changes.
  if (page.hidden == (hidden != 0) || !page.runtime) return;
  page.hidden = hidden != 0;
  page.runtime->SetApplicationPause(page.hidden);
}

EMSCRIPTEN_KEEPALIVE void PageAssetsArriving(int arriving) {
  engine::Resources::Arriving(arriving != 0);
}

// The game's area on the screen changed (a resize, a rotation): the framebuffer it offers and the
// bands at its top and bottom that a notch or a system bar covers, in its pixels.
EMSCRIPTEN_KEEPALIVE void PageScreen(int width, int height, int top, int bottom) {
  if (!engine::Screen::DeviceChanged(width, height, top, bottom))
    engine::Log::Warning("The page's screen of " + std::to_string(width) + "x" + std::to_string(height) +
                         " is not used");
}

// How far the later download has come (percent, -1 unknown) and whether it waits for the network.
EMSCRIPTEN_KEEPALIVE void PageAssetsProgress(int percent, int offline) {
  engine::Resources::ArrivingProgress(percent, offline != 0);
}

EMSCRIPTEN_KEEPALIVE double PageFrameMilliseconds() {
  return engine::WebPage::FrameMilliseconds();
}
}

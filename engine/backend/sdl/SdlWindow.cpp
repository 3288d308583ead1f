/*
 * Shows the game's frames in an SDL window and turns SDL events into the game's input. The
 * constructor opens the window, and Run then times the frames and passes them to the base class's
 * Pump, with PollInput and Present as the SDL side of a frame. Drawing and pointer mapping both
 * take their geometry from FitLetterbox, so a click lands on the picture pixel drawn under it. The
 * focus and minimised flags set by Handle decide when the game is paused, and the minimised one
 * also stops drawing and slows an uncapped loop.
 */
#include "engine/backend/sdl/SdlWindow.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/backend/Letterbox.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {
float F(int v) {
  return static_cast<float>(v);
}
}  // namespace

SdlWindow::SdlWindow(int width, int height, const std::string& title, std::string dataDir)
    : dataDir_(std::move(dataDir)) {
  // Touch drives the pointer by itself; no synthetic mouse events on top of it.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // With this hint Android's back button arrives as an SDLK_AC_BACK key press, which Handle turns
  // into KEY_BACK, instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // The window's surface as plain memory: SDL would otherwise put a renderer (on this kind of
  // machine a software GL) behind it, or open a GL context just to decide whether to.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
    return;
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
    return;
  }
  // Asked for here, ahead of the first frame, so that a window that cannot be drawn into counts as
  // not opened. Each failure in this constructor leaves window_ null, which is what Open and Start
  // report.
  if (!SDL_GetWindowSurface(window_)) {
    Log::Error(std::string("Cannot draw into the window: ") + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
}

SdlWindow::~SdlWindow() {
  // Only the staging surface is freed by hand: the window's own surface belongs to SDL and goes
  // with the window. The window has to go before the video system does.
  if (staging_) SDL_FreeSurface(staging_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::MapToFramebuffer(int windowX, int windowY, int windowW, int windowH, int frameW, int frameH,
                                 float& outX, float& outY) {
  return FitLetterbox(frameW, frameH, windowW, windowH)
      .ToFramebuffer(F(windowX), F(windowY), frameW, frameH, outX, outY);
}

void SdlWindow::PollInput(Runtime& runtime, const RenderTexture* frame) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, runtime, frame);
}

void SdlWindow::Handle(const SDL_Event& e, Runtime& runtime, const RenderTexture* frame) {
  // Before there is a frame, the screen size stands in for its size.
  int frameW = frame ? frame->Width() : Screen::Width();
  int frameH = frame ? frame->Height() : Screen::Height();
  int windowW = 0, windowH = 0;
  SDL_GetWindowSizeInPixels(window_, &windowW, &windowH);
  int logicalW = 0, logicalH = 0;
  SDL_GetWindowSize(window_, &logicalW, &logicalH);
  // Mouse events come in logical window units, while the letterbox is worked out in real pixels. A
  // window 800 units wide with 1600 pixels gives 2, so a click at x = 100 maps from pixel 200. A
  // zero width falls back to 1 to avoid the division.
  float dpi = logicalW > 0 ? F(windowW) / F(logicalW) : 1.0f;
  auto pointer = [&](InputEvent::Kind kind, float wx, float wy) {
    float x = 0, y = 0;
    // The result is not looked at: a point on the bars is pushed as well, so a button released
    // there still ends its press.
    MapToFramebuffer(static_cast<int>(wx * dpi), static_cast<int>(wy * dpi), windowW, windowH, frameW, frameH,
                     x, y);
    Input::Push({kind, {x, y}, 0});
  };
  switch (e.type) {
    case SDL_QUIT:
      runtime.Quit();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT)
        pointer(InputEvent::Kind::POINTER_DOWN, F(e.button.x), F(e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT)
        pointer(InputEvent::Kind::POINTER_UP, F(e.button.x), F(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      pointer(InputEvent::Kind::POINTER_MOVE, F(e.motion.x), F(e.motion.y));
      break;
    case SDL_FINGERDOWN:
      // One finger at a time is the pointer. The first one down claims fingerId_ and later ones
      // are ignored until it lifts; a negative id means no finger holds it.
      if (fingerId_ < 0) {
        fingerId_ = static_cast<long>(e.tfinger.fingerId);
        // SDL gives finger positions as fractions of the window, from 0 to 1. They are scaled to
        // logical units here because the lambda multiplies by dpi afterwards.
        pointer(InputEvent::Kind::POINTER_DOWN, e.tfinger.x * F(logicalW), e.tfinger.y * F(logicalH));
      }
      break;
    case SDL_FINGERMOTION:
      if (static_cast<long>(e.tfinger.fingerId) == fingerId_)
        pointer(InputEvent::Kind::POINTER_MOVE, e.tfinger.x * F(logicalW), e.tfinger.y * F(logicalH));
      break;
    case SDL_FINGERUP:
      if (static_cast<long>(e.tfinger.fingerId) == fingerId_) {
        pointer(InputEvent::Kind::POINTER_UP, e.tfinger.x * F(logicalW), e.tfinger.y * F(logicalH));
        // A second finger still resting on the screen does not take over, since only a new touch
        // claims the pointer.
        fingerId_ = -1;
      }
      break;
    case SDL_KEYDOWN:
      // A held key sends repeats; without this check, holding F11 would keep flipping fullscreen
      // and holding Escape would send a stream of back presses.
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        Input::Push({InputEvent::Kind::KEY_DOWN, {}, KEY_BACK});
      } else if (e.key.keysym.sym == SDLK_F11) {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      } else if (e.key.keysym.sym == SDLK_F12 && frame) {
        SaveScreenshot(*frame);
      }
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // focused_ makes the pause fire once per change: minimising can bring both a minimise
          // and a focus loss event, in either order, and the second finds the flag already
          // cleared.
          if (focused_) runtime.SetApplicationPause(true);
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!focused_) runtime.SetApplicationPause(false);
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          if (focused_) runtime.SetApplicationPause(true);
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_RESTORED:
          // Restoring only lets drawing go on; the game resumes when the focus comes back.
          minimised_ = false;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

namespace {

// The background around the letterboxed picture.
constexpr int BAR_RED = 24, BAR_GREEN = 20, BAR_BLUE = 28;

// Source taps and weights (0..256 towards the second tap) of each destination pixel along one axis
// when `from` pixels are stretched over `to`, sampling at pixel centres.
struct Taps {
  std::vector<int> first, second, weight;
};

// The half-pixel terms line up pixel centres. Stretching 4 pixels over 8 gives a step of 0.5:
// pixel 1 samples at 1.5 * 0.5 - 0.5 = 0.25, so taps 0 and 1 with weight 64. Pixel 7 would sample
// at 3.25 and is clamped to 3, where both taps are the last pixel. `to` must be above zero.
Taps TapsFor(int from, int to) {
  Taps taps;
  taps.first.resize(static_cast<std::size_t>(to));
  taps.second.resize(static_cast<std::size_t>(to));
  taps.weight.resize(static_cast<std::size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    double at = std::clamp((i + 0.5) * step - 0.5, 0.0, static_cast<double>(from - 1));
    int first = static_cast<int>(at);
    auto index = static_cast<std::size_t>(i);
    taps.first[index] = first;
    taps.second[index] = std::min(first + 1, from - 1);
    taps.weight[index] = static_cast<int>(std::lround((at - first) * 256.0));
  }
  return taps;
}

// Blends two pixels channel by channel, red and blue in one word and green and alpha in another.
std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  // A weight of 256 is legal and yields b exactly. Each channel has 16 bits of room and the
  // largest sum is 255 * 256 = 65280, so nothing carries into the neighbouring channel. For
  // example, 0 and 200 at weight 128 give 25600 >> 8 = 100.
  const std::uint32_t keep = 256 - weight;
  std::uint32_t rb = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  std::uint32_t ga =
      ((((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  return rb | (ga << 8);
}

}  // namespace

void SdlWindow::DrawLetterboxed(const RenderTexture& frame, std::uint32_t* pixels, int width, int height,
                                int pitch, const PixelLayout& layout) {
  const auto rgb = [&](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (r << layout.red) | (g << layout.green) | (b << layout.blue) | layout.opaque;
  };
  const std::uint32_t bar = rgb(BAR_RED, BAR_GREEN, BAR_BLUE);
  const auto row = [&](int y) {
    // The pitch counts bytes and may be larger than width * 4, so rows are stepped through a byte
    // pointer.
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                            static_cast<std::ptrdiff_t>(y) * pitch);
  };
  const int frameW = frame.Width(), frameH = frame.Height();
  int left = 0, top = 0, destW = 0, destH = 0;
  if (const Letterbox box = FitLetterbox(frameW, frameH, width, height); box.Valid()) {
    left = static_cast<int>(box.left);
    top = static_cast<int>(box.top);
    // Capped to the room right of and below the corner, so that no row is written past its end.
    // Without a valid box the size stays 0 and the loop below paints every row as bar.
    destW = std::min(static_cast<int>(F(frameW) * box.scale), width - left);
    destH = std::min(static_cast<int>(F(frameH) * box.scale), height - top);
  }
  for (int y = 0; y < height; ++y) {
    std::uint32_t* out = row(y);
    if (y < top || y >= top + destH) {
      std::fill(out, out + width, bar);
      continue;
    }
    std::fill(out, out + left, bar);
    std::fill(out + left + destW, out + width, bar);
  }
  // The bars are done by now, and an empty picture must not reach TapsFor, which divides by its
  // size.
  if (destW <= 0 || destH <= 0) return;
  const Taps across = TapsFor(frameW, destW);
  const Taps down = TapsFor(frameH, destH);  // counted from the top of the picture
  for (int y = 0; y < destH; ++y) {
    auto yi = static_cast<std::size_t>(y);
    // The frame is stored bottom row first and the window top row first, so the taps are flipped:
    // in a frame 100 rows high, tap 0 reads row 99.
    const std::uint32_t* upper = frame.Row(frameH - 1 - down.first[yi]);
    const std::uint32_t* lower = frame.Row(frameH - 1 - down.second[yi]);
    const auto weightDown = static_cast<std::uint32_t>(down.weight[yi]);
    std::uint32_t* out = row(top + y) + left;
    for (int x = 0; x < destW; ++x) {
      auto xi = static_cast<std::size_t>(x);
      const auto weightAcross = static_cast<std::uint32_t>(across.weight[xi]);
      const auto a = static_cast<std::size_t>(across.first[xi]),
                 b = static_cast<std::size_t>(across.second[xi]);
      // Blends across within the two source rows, then down between the two results.
      std::uint32_t p =
          Lerp(Lerp(upper[a], upper[b], weightAcross), Lerp(lower[a], lower[b], weightAcross), weightDown);
      out[x] = rgb(p & 0xFFu, (p >> 8) & 0xFFu, (p >> 16) & 0xFFu);
    }
  }
}

void SdlWindow::Present(const RenderTexture& frame) {
  if (minimised_) return;
  // Fetched anew each frame, because resizing the window invalidates the surface SDL handed out
  // before.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const SDL_PixelFormat& format = *surface->format;
  // Direct drawing needs four-byte pixels whose three colours are each a full, unbroken 8 bits, as
  // DrawLetterboxed only knows shifts.
  const bool direct = format.BytesPerPixel == 4 && format.Rmask == (0xFFu << format.Rshift) &&
                      format.Gmask == (0xFFu << format.Gshift) && format.Bmask == (0xFFu << format.Bshift);
  SDL_Surface* target = surface;
  if (!direct) {
    // Drawn in a known layout first, then converted by SDL.
    if (staging_ && (staging_->w != surface->w || staging_->h != surface->h)) {
      // The staging surface is kept from frame to frame and remade only when the window's size
      // changes.
      SDL_FreeSurface(staging_);
      staging_ = nullptr;
    }
    if (!staging_)
      staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!staging_) return;
    target = staging_;
  }
  PixelLayout layout;
  layout.red = target->format->Rshift;
  layout.green = target->format->Gshift;
  layout.blue = target->format->Bshift;
  layout.opaque = target->format->Amask;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  DrawLetterboxed(frame, static_cast<std::uint32_t*>(target->pixels), target->w, target->h, target->pitch,
                  layout);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != surface) SDL_BlitSurface(target, nullptr, surface, nullptr);
  SDL_UpdateWindowSurface(window_);
  if (!shown_) {
    shown_ = true;
    Log::Info("Window: first frame shown");
  }
}

void SdlWindow::SaveScreenshot(const RenderTexture& frame) {
  std::filesystem::path folder = std::filesystem::path(dataDir_) / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  // The stamp is only as fine as a second, so a further shot within the same second gets "-2",
  // then "-3", rather than overwriting the first. A folder that could not be created shows up as a
  // failed save below.
  std::filesystem::path file = folder / (std::string("scrapbeat-") + stamp + ".png");
  for (int n = 2; std::filesystem::exists(file); ++n)
    file = folder / (std::string("scrapbeat-") + stamp + "-" + std::to_string(n) + ".png");
  if (frame.SavePng(file.string()))
    Log::Info("Screenshot saved to " + file.string());
  else
    Log::Error("Cannot save a screenshot to " + file.string());
}

int SdlWindow::Run(Runtime& runtime, const Framebuffer& framebuffer, const std::string& dataDir) {
  dataDir_ = dataDir;
  return Run(runtime, framebuffer);
}

int SdlWindow::Run(Runtime& runtime, const Framebuffer& framebuffer) {
  using WallClock = std::chrono::steady_clock;
  auto last = WallClock::now();
  while (!runtime.QuitRequested()) {
    auto now = WallClock::now();
    // Measured from the start of one frame to the start of the next, so the sleep at the end of
    // the loop is included.
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    Pump(runtime, framebuffer, dt);
    int fps = Application::TargetFrameRate();
    if (fps > 0) {
      // The deadline counts from the frame's start, so work and sleep share the slot: at 50 fps, 5
      // ms of work leaves 15 ms of sleep. A frame that overran does not sleep, and the lost time
      // is not caught up.
      auto next =
          now + std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(next);
    } else if (minimised_) {
      // With no frame rate set and nothing being drawn, this keeps a minimised game from spinning,
      // at no more than about 20 frames a second.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return 0;
}

// The window already opens during construction; a failure is not thrown here but shows when Start
// returns false.
std::unique_ptr<Backend> PlatformBackend(const BackendSettings& settings) {
  return std::make_unique<SdlWindow>(settings.width, settings.height, settings.title, settings.dataDir);
}

}  // namespace engine

#include "engine/backend/sdl/SdlWindow.hpp"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {
float F(int v) {
  return static_cast<float>(v);
}
}  // namespace

SdlWindow::SdlWindow(int width, int height, const std::string& title) {
  // Touch drives the pointer by itself; no synthetic mouse events on top of it.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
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
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    Log::Error(std::string("Cannot draw into the window: ") + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
}

SdlWindow::~SdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::MapToFramebuffer(int windowX, int windowY, int windowW, int windowH, int frameW, int frameH,
                                 float& outX, float& outY) {
  if (windowW <= 0 || windowH <= 0 || frameW <= 0 || frameH <= 0) return false;
  float scale = std::min(F(windowW) / F(frameW), F(windowH) / F(frameH));
  float left = (F(windowW) - F(frameW) * scale) * 0.5f;
  float top = (F(windowH) - F(frameH) * scale) * 0.5f;
  outX = (F(windowX) - left) / scale;
  outY = F(frameH) - (F(windowY) - top) / scale;
  return outX >= 0 && outY >= 0 && outX <= F(frameW) && outY <= F(frameH);
}

void SdlWindow::Handle(const SDL_Event& e, Runtime& runtime, RenderTexture* frame,
                       const std::string& dataDir) {
  int frameW = frame ? frame->Width() : Screen::Width();
  int frameH = frame ? frame->Height() : Screen::Height();
  int windowW = 0, windowH = 0;
  SDL_GetRendererOutputSize(renderer_, &windowW, &windowH);
  int logicalW = 0, logicalH = 0;
  SDL_GetWindowSize(window_, &logicalW, &logicalH);
  float dpi = logicalW > 0 ? F(windowW) / F(logicalW) : 1.0f;
  auto pointer = [&](InputEvent::Kind kind, float wx, float wy) {
    float x = 0, y = 0;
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
      if (fingerId_ < 0) {
        fingerId_ = static_cast<long>(e.tfinger.fingerId);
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
        fingerId_ = -1;
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        Input::Push({InputEvent::Kind::KEY_DOWN, {}, KEY_BACK});
      } else if (e.key.keysym.sym == SDLK_F11) {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      } else if (e.key.keysym.sym == SDLK_F12 && frame) {
        SaveScreenshot(*frame, dataDir);
      }
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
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

void SdlWindow::Present(const RenderTexture& frame) {
  if (!texture_ || textureW_ != frame.Width() || textureH_ != frame.Height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                 frame.Width(), frame.Height());
    textureW_ = frame.Width();
    textureH_ = frame.Height();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  }
  if (!texture_) return;
  SDL_UpdateTexture(texture_, nullptr, frame.Pixels().data(), frame.Width() * 4);
  int windowW = 0, windowH = 0;
  SDL_GetRendererOutputSize(renderer_, &windowW, &windowH);
  float scale = std::min(F(windowW) / F(frame.Width()), F(windowH) / F(frame.Height()));
  SDL_Rect dest{static_cast<int>((F(windowW) - F(frame.Width()) * scale) * 0.5f),
                static_cast<int>((F(windowH) - F(frame.Height()) * scale) * 0.5f),
                static_cast<int>(F(frame.Width()) * scale), static_cast<int>(F(frame.Height()) * scale)};
  SDL_SetRenderDrawColor(renderer_, 24, 20, 28, 255);
  SDL_RenderClear(renderer_);
  // Framebuffer rows run bottom to top.
  SDL_RenderCopyEx(renderer_, texture_, nullptr, &dest, 0.0, nullptr, SDL_FLIP_VERTICAL);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::SaveScreenshot(const RenderTexture& frame, const std::string& dataDir) {
  std::filesystem::path folder = std::filesystem::path(dataDir) / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path file = folder / (std::string("scrapbeat-") + stamp + ".png");
  for (int n = 2; std::filesystem::exists(file); ++n)
    file = folder / (std::string("scrapbeat-") + stamp + "-" + std::to_string(n) + ".png");
  if (frame.SavePng(file.string()))
    Log::Info("Screenshot saved to " + file.string());
  else
    Log::Error("Cannot save a screenshot to " + file.string());
}

int SdlWindow::Run(Runtime& runtime, const std::function<RenderTexture*()>& framebuffer,
                   const std::string& dataDir) {
  using WallClock = std::chrono::steady_clock;
  auto last = WallClock::now();
  while (!runtime.QuitRequested()) {
    SDL_Event event;
    RenderTexture* frame = framebuffer();
    while (SDL_PollEvent(&event)) Handle(event, runtime, frame, dataDir);
    auto now = WallClock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    runtime.Frame(dt);
    frame = framebuffer();
    if (frame && !minimised_) Present(*frame);
    int fps = Application::TargetFrameRate();
    if (fps > 0) {
      auto next =
          now + std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(next);
    } else if (minimised_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return 0;
}

}  // namespace engine

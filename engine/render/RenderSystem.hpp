#pragma once
// Renders the scene every frame: each camera with a target into it (by depth), then the main
// camera into the screen framebuffer, then the overlays (the widget canvas) over it.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class Camera;

class RenderSystem : public System {
 public:
  using Overlay = std::function<void(RenderTexture& screen, Renderer& renderer)>;

  explicit RenderSystem(int threads = 1);
  ~RenderSystem() override;

  static RenderSystem* Current();

  void Render() override;
  // Draws the main camera and the overlays into the screen framebuffer now.
  void RenderScreen();
  // Whether every frame draws the screen (a window does; a headless run draws it only when a
  // picture of it is asked for, since nothing else looks at it).
  bool renderScreenEveryFrame = true;
  // Keeps how long each drawing of the screen took and writes it, when the render system goes, to
  // `path`: one "FRAME MILLISECONDS REDRAWN" line per drawn frame (REDRAWN: the share of the
  // screen drawn again, see Rasterizer::Retain), for the frame-time benches.
  void RecordFrameTimes(std::string path) { frameTimesPath_ = std::move(path); }
  // Draws the screen now and saves its passes as a FrameRecording at `path`.
  bool RecordScreen(const std::string& path, std::string& error);
  // Draws what `camera` sees into `target`.
  void RenderCamera(const Camera& camera, RenderTexture& target);
  void AddOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }

  // The framebuffer of the last frame, at the screen resolution.
  RenderTexture& Screen() { return screen_; }
  // The part of the screen the last RenderScreen drew again; every pixel outside it is as the
  // drawing before left it, so that showing the frame may copy only this part.
  Rasterizer::Region ScreenRedrawn() const { return screenRedrawn_; }

 private:
  Renderer renderer_;
  RenderTexture screen_;
  Rasterizer::Region screenRedrawn_;
  DrawList list_;
  std::vector<Overlay> overlays_;
  RenderSystem* previous_ = nullptr;
  std::string frameTimesPath_;
  struct FrameTime {
    long frame;
    double milliseconds;
    double redrawn;
  };
  std::vector<FrameTime> frameTimes_;
};

// Registers the render components and the sprite, texture, material and render-texture assets.
void RegisterRenderTypes();

}  // namespace engine

#pragma once
// The software renderer: draws a DrawList through a camera, or as a screen-space canvas, into a
// render texture.
//
// Triangles are clipped in 3D against the near and far planes, rasterised with a top-left fill
// rule, sampled perspective-correct with bilinear filtering (clamp to edge) and alpha-blended
// source-over in the list's draw order. The target is drawn in bands of rows on a small pool of
// threads; the same list gives the same pixels whatever the number of threads.
#include <memory>
#include <vector>

#include "engine/render/CameraParams.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/FrameRecording.hpp"
#include "engine/render/Rasterizer.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/ThreadPool.hpp"

namespace engine {

class Renderer {
 public:
  // threads counts the calling thread; 1 draws inline, 0 uses one per hardware thread.
  explicit Renderer(int threads = 1);

  int Threads() const { return pool_->Threads(); }
  void Threads(int threads);

  // Clears the target as the camera says, then draws the items whose layer the camera's culling
  // mask has, in draw order.
  void Render(const CameraParams& camera, const DrawList& list, RenderTexture& target);
  // Draws a list whose positions are target pixels (z is ignored) over what the target holds, by
  // sorting order and then submission; layers are not culled.
  void RenderCanvas(const DrawList& list, RenderTexture& target);

  // Between BeginFrame and EndFrame, renders into one target are set up as they come and drawn
  // together at the end, in order, by the threads (one loop sets them up, one draws); the target holds them
  // only after EndFrame. Rendering into another target first draws what is waiting. The textures
  // the lists use must live until then.
  void BeginFrame();
  void EndFrame();
  // Keeps what `target` shows between frames and redraws only what changed (Rasterizer::Retain);
  // null stops. Call it with null first when anything else writes into the target.
  void Retain(const RenderTexture* target) { rasterizer_.Retain(target); }
  double RedrawnShare() const { return rasterizer_.RedrawnShare(); }
  Rasterizer::Region Redrawn() const { return rasterizer_.Redrawn(); }
  // While set, the passes into targets of the recording's size are also kept in it; null stops.
  void Record(FrameRecording* recording) { recording_ = recording; }

 private:
  void Submit(const DrawItem& item, const glm::mat4& viewProjection, bool canvas,
              std::span<const Vertex> vertices);
  void SubmitPolygon(PolygonVertex* corners, int count, const PolygonState& state, bool canvas);
  void AddPolygon(const PolygonVertex* corners, int count, const PolygonState& state);
  // Starts a pass into the target, drawing what waits for another target first.
  void BeginPass(RenderTexture& target);
  void EndPass(const Background& background);
  void Flush();

  std::unique_ptr<ThreadPool> pool_;
  Rasterizer rasterizer_;
  std::vector<std::uint32_t> order_;
  std::vector<float> depthKeys_;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  bool batching_ = false;
  RenderTexture* pending_ = nullptr;  // the target of the passes waiting to be drawn
  FrameRecording* recording_ = nullptr;
  bool recordingPass_ = false;
};

}  // namespace engine

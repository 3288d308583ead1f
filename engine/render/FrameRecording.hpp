#pragma once
// One frame's passes into the screen as the rasterizer receives them (corners in target pixels,
// after projection and clipping), saved so that the renderer benches replay the game's own frames.
//
// A recording is a binary file and, in the folder `textures` beside it, each texture it samples as
// a PNG named by a hash of its pixels, so that recordings of the same game share their textures.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Rasterizer.hpp"

namespace engine {

struct RecordedPolygon {
  int texture = -1;  // index into the recording's textures, -1 for none
  CullMode cull = CullMode::NONE;
  bool depthTest = false;
  bool depthWrite = false;
  std::vector<PolygonVertex> corners;
};

struct RecordedPass {
  Background background;
  std::vector<RecordedPolygon> polygons;
};

class FrameRecording {
 public:
  int width = 0;
  int height = 0;
  std::vector<RecordedPass> passes;
  // Loaded recordings own their textures; while recording, the frame's textures are referenced.
  std::vector<std::shared_ptr<Texture>> textures;

  void BeginPass() { passes.emplace_back(); }
  void Add(const PolygonVertex* corners, int count, const PolygonState& state);
  void EndPass(const Background& background);

  // Writes the recording; the textures it references must still be alive.
  bool Save(const std::string& path, std::string& error) const;
  bool Load(const std::string& path, std::string& error);

  // Queues the passes into the rasterizer, for a target of the recording's size.
  void Replay(Rasterizer& rasterizer) const;
  const Texture* TextureAt(int index) const;

 private:
  std::vector<const Texture*> referenced_;
};

}  // namespace engine

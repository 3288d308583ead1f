#pragma once
// The game's own frames, recorded from the running game (bench/scenes, see record.py there), as
// the bench replays them: in our rasterizer as recorded, and as screen-space triangles for the
// peers.
#include <pixman.h>

#include <memory>
#include <string>
#include <vector>

#include "PeerGeometry.hpp"
#include "engine/render/FrameRecording.hpp"

namespace bench {

struct GameScene {
  std::string name;  // e.g. level-1-1-540x960
  engine::FrameRecording recording;
  // Of the pixels the polygons cover (where they are not clear), the share that lies under pixels
  // already opaque when the pass is drawn front to back: what our renderer skips and the peers blend.
  double hiddenShare = 0.0;
  double layersPerPixel = 0.0;
  PeerGeometry geometry;
};

// Every recording in the folder, by name; an unreadable one ends the bench with a message.
const std::vector<GameScene>& GameScenes(const std::string& folder);

// The recorded frame drawn by pixman, one OVER composite per polygon, set up once: where the
// polygon is an upright rectangle, a composite of it with its texture's transform (a tinted texture
// as its tint through the texture's alpha), otherwise its triangles over the transformed texture
// (untinted) or its colour. Vertex colours are taken from the first corner and depth tests left
// out: pixman has neither.
class PixmanReplay {
 public:
  explicit PixmanReplay(const GameScene& scene);
  ~PixmanReplay();
  PixmanReplay(const PixmanReplay&) = delete;
  PixmanReplay& operator=(const PixmanReplay&) = delete;

  void Frame();
  // Bottom row first, premultiplied RGBA.
  std::vector<std::uint32_t> Pixels() const;

 private:
  struct Job {
    pixman_image_t* source = nullptr;
    pixman_image_t* mask = nullptr;
    int x = 0, y = 0, width = 0, height = 0;  // the rectangle, when there are no triangles
    std::vector<pixman_triangle_t> triangles;
  };

  int width_, height_;
  std::vector<std::uint32_t> bits_;
  pixman_image_t* target_ = nullptr;
  pixman_color_t background_{};
  std::vector<std::vector<std::uint32_t>> storage_;
  std::vector<pixman_image_t*> images_;
  std::vector<Job> jobs_;
};

}  // namespace bench

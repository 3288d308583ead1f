#pragma once
// The benchmark scene drawn by SDL2's own software renderer on a surface, with SDL_RenderGeometry
// and linear texture scaling.
#include <cstdint>
#include <vector>

#include <SDL2/SDL.h>

#include "BenchScene.hpp"

namespace bench {

class SdlPeer {
 public:
  explicit SdlPeer(const BenchScene& scene);
  ~SdlPeer();
  SdlPeer(const SdlPeer&) = delete;
  SdlPeer& operator=(const SdlPeer&) = delete;

  void Frame();
  // Bottom row first, RGBA.
  std::vector<std::uint32_t> Pixels() const;

 private:
  struct Batch {
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };

  SDL_Texture* Upload(const engine::Texture& texture);

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> textures_;
  std::vector<Batch> batches_;
  SDL_Color background_{};
};

}  // namespace bench

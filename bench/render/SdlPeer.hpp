#pragma once
// The benchmark scene drawn by SDL2 with SDL_RenderGeometry, alpha blending for every batch and
// linear texture scaling, on one of two renderers:
// - SOFTWARE: SDL's own software renderer on a surface (one thread; its geometry path samples the
//   nearest texel whatever the scale mode, which flatters it);
// - LLVMPIPE: SDL's OpenGL renderer on Mesa's llvmpipe, the CPU rasterizer users get without a
//   graphics driver, into a target texture read back every frame, on the given number of
//   rasterizer threads (LP_NUM_THREADS).
#include <cstdint>
#include <vector>

#include <SDL2/SDL.h>

#include "BenchScene.hpp"
#include "PeerGeometry.hpp"

namespace bench {

class SdlPeer {
 public:
  enum class Backend { SOFTWARE, LLVMPIPE };

  SdlPeer(const BenchScene& scene, Backend backend, int threads = 1);
  SdlPeer(const PeerGeometry& geometry, Backend backend, int threads = 1);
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

  Backend backend_;
  int width_ = 0, height_ = 0;
  SDL_Surface* surface_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  std::vector<std::uint32_t> readBack_;
  std::vector<SDL_Texture*> textures_;
  std::vector<Batch> batches_;
  SDL_Color background_{};
};

}  // namespace bench

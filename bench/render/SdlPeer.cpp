#include "SdlPeer.hpp"

#include <stdexcept>

namespace bench {
namespace {

SDL_Color ToSdl(const engine::Color& c) {
  const engine::Color32 b = engine::ToColor32(c);
  return {b.r, b.g, b.b, b.a};
}

// SDL's y runs down the surface; texture rows are uploaded as they are, so v needs no flip.
SDL_Vertex Vertex(glm::vec2 p, glm::vec2 uv, SDL_Color color) {
  return {{p.x, static_cast<float>(HEIGHT) - p.y}, color, {uv.x, uv.y}};
}

}  // namespace

SdlPeer::SdlPeer(const BenchScene& scene) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) throw std::runtime_error(SDL_GetError());
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) throw std::runtime_error(SDL_GetError());
  background_ = ToSdl(scene.background);
  for (const auto& t : scene.textures) textures_.push_back(Upload(*t));
  for (const PlacedSprite& p : scene.placed) {
    Batch batch;
    batch.texture = textures_[static_cast<std::size_t>(p.texture)];
    for (const ScreenVertex& c : p.corners) batch.vertices.push_back(Vertex(c.position, c.uv, ToSdl(p.tint)));
    batch.indices = {0, 1, 2, 0, 2, 3};
    batches_.push_back(std::move(batch));
  }
  for (const Line& line : scene.lines) {
    Batch batch;
    for (const glm::vec2& p : line.triangles) {
      batch.indices.push_back(static_cast<int>(batch.vertices.size()));
      batch.vertices.push_back(Vertex(p, {0, 0}, ToSdl(line.style.color)));
    }
    batches_.push_back(std::move(batch));
  }
  for (const TextBlock& text : scene.texts) {
    Batch batch;
    batch.texture = Upload(*text.page);
    textures_.push_back(batch.texture);
    for (std::size_t q = 0; q < text.quads.size(); q += 4) {
      const int base = static_cast<int>(batch.vertices.size());
      for (std::size_t k = 0; k < 4; ++k)
        batch.vertices.push_back(Vertex(text.quads[q + k].position, text.quads[q + k].uv, ToSdl(text.color)));
      for (int i : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + i);
    }
    batches_.push_back(std::move(batch));
  }
}

SdlPeer::~SdlPeer() {
  for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* SdlPeer::Upload(const engine::Texture& texture) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     texture.Width(), texture.Height());
  if (!t) throw std::runtime_error(SDL_GetError());
  SDL_UpdateTexture(t, nullptr, texture.Pixels().data(), texture.Width() * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

void SdlPeer::Frame() {
  SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, background_.a);
  SDL_RenderClear(renderer_);
  for (const Batch& b : batches_)
    SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                       b.indices.data(), static_cast<int>(b.indices.size()));
  SDL_RenderFlush(renderer_);
}

std::vector<std::uint32_t> SdlPeer::Pixels() const {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(WIDTH) * HEIGHT);
  const auto* bytes = static_cast<const std::uint8_t*>(surface_->pixels);
  for (int y = 0; y < HEIGHT; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        bytes + static_cast<std::ptrdiff_t>(HEIGHT - 1 - y) * surface_->pitch);
    std::copy(row, row + WIDTH, out.begin() + static_cast<std::ptrdiff_t>(y) * WIDTH);
  }
  return out;
}

}  // namespace bench

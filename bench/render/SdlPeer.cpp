/*
 * Draws a benchmark scene through SDL's geometry call and hands back the pixels. The scene is
 * first flattened into textures plus batches of indexed triangles, and the constructor converts
 * those once into SDL textures and vertices, so a frame only clears and submits the stored
 * batches. Both backends share that path and differ in where they draw and how a frame is
 * finished. Pixels returns the frame last drawn, so Frame has to run first.
 */
#include "SdlPeer.hpp"

#include <stdexcept>
#include <string>

namespace bench {
namespace {

SDL_Color ToSdl(const engine::Color& c) {
  const engine::Color32 b = engine::ToColor32(c);
  return {b.r, b.g, b.b, b.a};
}

// The bench scene as triangles: each sprite a batch, each line and each text block one.
PeerGeometry GeometryOf(const BenchScene& scene) {
  PeerGeometry g;
  g.width = WIDTH;
  g.height = HEIGHT;
  g.background = scene.background;
  // Raw pointers only: the scene keeps ownership and must outlive the use of this geometry.
  for (const auto& t : scene.textures) g.textures.push_back(t.get());
  for (const PlacedSprite& p : scene.placed) {
    PeerBatch batch;
    batch.texture = p.texture;
    for (const ScreenVertex& c : p.corners) batch.vertices.push_back({c.position, c.uv, p.tint});
    // The quad is split along the diagonal from corner 0 to corner 2, so the corners must run
    // around its outline.
    batch.indices = {0, 1, 2, 0, 2, 3};
    g.batches.push_back(std::move(batch));
  }
  for (const Line& line : scene.lines) {
    PeerBatch batch;
    for (const glm::vec2& p : line.triangles) {
      // Line triangles share no vertices, so the indices simply count up: 0, 1, 2, 3 and so on.
      batch.indices.push_back(static_cast<int>(batch.vertices.size()));
      batch.vertices.push_back({p, {0, 0}, line.style.color});
    }
    g.batches.push_back(std::move(batch));
  }
  for (const TextBlock& text : scene.texts) {
    PeerBatch batch;
    // Taken before the push, so it is the index the page is about to get: with three scene
    // textures the first text block uses 3 and the next 4.
    batch.texture = static_cast<int>(g.textures.size());
    g.textures.push_back(text.page);
    // Expects four vertices per quad; a leftover vertex would make the inner loop read past the
    // end.
    for (std::size_t q = 0; q < text.quads.size(); q += 4) {
      const int base = static_cast<int>(batch.vertices.size());
      for (std::size_t k = 0; k < 4; ++k)
        batch.vertices.push_back({text.quads[q + k].position, text.quads[q + k].uv, text.color});
      // Indices are relative to the whole batch, so the second quad, with base 4, adds 4, 5, 6, 4,
      // 6, 7.
      for (int i : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + i);
    }
    g.batches.push_back(std::move(batch));
  }
  return g;
}

}  // namespace

// The temporary geometry lives until the delegated constructor returns, which is enough because
// that one copies or uploads everything it needs.
SdlPeer::SdlPeer(const BenchScene& scene, Backend backend, int threads)
    : SdlPeer(GeometryOf(scene), backend, threads) {}

SdlPeer::SdlPeer(const PeerGeometry& geometry, Backend backend, int threads)
    : backend_(backend), width_(geometry.width), height_(geometry.height) {
  // Draws straight into a surface in memory, needing neither a window nor the video subsystem; the
  // thread count has no effect here.
  if (backend == Backend::SOFTWARE) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) throw std::runtime_error(SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) throw std::runtime_error(SDL_GetError());
  } else {
    // Mesa reads these when the GL driver starts, so the video subsystem starts afresh per peer.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    // The hidden window only supplies the GL context. Its 64 by 64 size does not limit the
    // picture, which goes to the target texture.
    window_ = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) throw std::runtime_error(SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) throw std::runtime_error(SDL_GetError());
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
    // The target stays bound for the peer's whole life, so Frame never sets it again.
    if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0) throw std::runtime_error(SDL_GetError());
    readBack_.resize(static_cast<std::size_t>(width_) * height_);
  }
  // Untextured batches (the lines) blend with the renderer's draw blend mode.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  background_ = ToSdl(geometry.background);
  // Upload order must match the geometry's list, because batches refer to textures by position in
  // it.
  for (const engine::Texture* t : geometry.textures) textures_.push_back(Upload(*t));
  // SDL's y runs down the surface; texture rows are uploaded as they are, so v needs no flip.
  const float height = static_cast<float>(height_);
  for (const PeerBatch& b : geometry.batches) {
    Batch batch;
    // A negative index marks a batch without a texture, drawn in its vertex colours alone.
    batch.texture = b.texture < 0 ? nullptr : textures_[static_cast<std::size_t>(b.texture)];
    for (const PeerVertex& v : b.vertices)
      batch.vertices.push_back({{v.position.x, height - v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    batch.indices = b.indices;
    batches_.push_back(std::move(batch));
  }
}

SdlPeer::~SdlPeer() {
  // Destroying a renderer also frees its textures, so they go first, and the renderer goes before
  // the surface or window it draws to.
  for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
  if (target_) SDL_DestroyTexture(target_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

SDL_Texture* SdlPeer::Upload(const engine::Texture& texture) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     texture.Width(), texture.Height());
  if (!t) throw std::runtime_error(SDL_GetError());
  // SDL's blend mode multiplies colour by alpha itself, so the pixels must not be premultiplied;
  // otherwise translucent edges would come out too dark.
  const std::vector<engine::Color32> pixels = texture.StraightPixels();
  SDL_UpdateTexture(t, nullptr, pixels.data(), texture.Width() * 4);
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
  if (backend_ == Backend::LLVMPIPE) {
    // Reading the frame back waits for the rasterizer, as a screenshot or a CPU compositor would.
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, readBack_.data(), width_ * 4);
  } else {
    // SDL may queue draw calls; the flush makes the rasterizing happen inside this call instead of
    // later.
    SDL_RenderFlush(renderer_);
  }
}

std::vector<std::uint32_t> SdlPeer::Pixels() const {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width_) * height_);
  const auto* bytes = surface_ ? static_cast<const std::uint8_t*>(surface_->pixels)
                               : reinterpret_cast<const std::uint8_t*>(readBack_.data());
  // A surface row may be padded beyond width times four bytes, so rows are located by pitch and
  // copied one at a time.
  const int pitch = surface_ ? surface_->pitch : width_ * 4;
  for (int y = 0; y < height_; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(height_ - 1 - y) * pitch);
    std::copy(row, row + width_, out.begin() + static_cast<std::ptrdiff_t>(y) * width_);
  }
  return out;
}

}  // namespace bench

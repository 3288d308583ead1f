/*
 * Turns draw lists into polygons in target pixels and feeds them to the rasterizer. Render and
 * RenderCanvas open a pass, sort item indices into order_ and send each item through Submit,
 * SubmitPolygon and AddPolygon before EndPass closes it. pending_ names the target whose passes
 * are set up but not yet drawn, and Flush draws them. Outside a frame EndPass flushes at once;
 * between BeginFrame and EndFrame passes pile up until EndFrame, or until a pass with another
 * target or size begins.
 */
#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <numeric>

namespace engine {
namespace {

// Straight colour to premultiplied, as floats.
glm::vec4 Premultiplied(const Color& c) {
  return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

PolygonVertex Corner(const glm::vec4& clip, glm::vec2 uv, const glm::vec4& color) {
  return {clip.x, clip.y, clip.z, clip.w, uv.x, uv.y, color.r, color.g, color.b, color.a};
}

}  // namespace

Renderer::Renderer(int threads) : pool_(std::make_unique<ThreadPool>(threads)) {}

void Renderer::Threads(int threads) {
  // Passes already waiting are drawn with the old pool before it is replaced.
  Flush();
  if (threads != Threads()) pool_ = std::make_unique<ThreadPool>(threads);
}

void Renderer::SubmitPolygon(PolygonVertex* corners, int count, const PolygonState& state, bool canvas) {
  // Canvas corners are already target pixels with w = 1, so they need no culling, clipping or
  // divide.
  if (canvas) {
    AddPolygon(corners, count, state);
    return;
  }
  // Whole polygons behind the near plane, past the far plane or beside the view are skipped before
  // any clipping.
  bool behind = true, beyond = true, left = true, right = true, below = true, above = true, inside = true;
  // A flag survives only if every corner lies outside that same plane, so a polygon whose corners
  // are outside different planes goes on. The tests compare with w instead of dividing, because w
  // can be zero or negative behind the viewer.
  for (int i = 0; i < count; ++i) {
    const PolygonVertex& c = corners[i];
    behind = behind && c.z < 0.0f;
    beyond = beyond && c.z > c.w;
    left = left && c.x < -c.w;
    right = right && c.x > c.w;
    below = below && c.y < -c.w;
    above = above && c.y > c.w;
    inside = inside && c.z >= 0.0f && c.z <= c.w;
  }
  if (behind || beyond || left || right || below || above) return;
  PolygonVertex clipped[PolygonClipper::MAX_CORNERS];
  PolygonVertex* v = corners;
  // Only the near and far planes are clipped here; parts beyond the sides of the view stay in the
  // polygon. Without clipping, the caller's corners are overwritten in place below.
  if (!inside) {
    count = PolygonClipper::ClipNearFar(corners, count, clipped);
    v = clipped;
  }
  if (count < 3) return;
  const float halfWidth = 0.5f * static_cast<float>(targetWidth_),
              halfHeight = 0.5f * static_cast<float>(targetHeight_);
  for (int i = 0; i < count; ++i) {
    PolygonVertex& c = v[i];
    // Dividing by w maps clip space to pixels: with a target 640 wide, x = 1 and w = 2 give q =
    // 0.5 and (0.5 + 1) * 320 = 480. The other attributes are multiplied by q because only then do
    // they vary linearly across the screen; the shading divides by the interpolated q to get them
    // back.
    const float q = 1.0f / c.w;
    c = {(c.x * q + 1.0f) * halfWidth,
         (c.y * q + 1.0f) * halfHeight,
         c.z * q,
         q,
         c.u * q,
         c.v * q,
         c.r * q,
         c.g * q,
         c.b * q,
         c.a * q};
  }
  AddPolygon(v, count, state);
}

void Renderer::AddPolygon(const PolygonVertex* corners, int count, const PolygonState& state) {
  rasterizer_.AddPolygon(corners, count, state);
  // The recording gets the polygon as the rasterizer does, after clipping and projection.
  if (recordingPass_) recording_->Add(corners, count, state);
}

void Renderer::Submit(const DrawItem& item, const glm::mat4& viewProjection, bool canvas,
                      std::span<const Vertex> vertices) {
  PolygonState state;
  state.texture = item.texture;
  state.cull = item.options.cull;
  state.depthTest = item.options.depthTest && !canvas;
  state.depthWrite = item.options.depthWrite && !canvas;
  const glm::vec4 tint = Premultiplied(item.tint);
  const auto place = [&](const glm::vec3& p) {
    return canvas ? glm::vec4(p.x, p.y, 0.0f, 1.0f) : viewProjection * glm::vec4(p, 1.0f);
  };
  PolygonVertex corners[PolygonClipper::MAX_CORNERS];
  if (item.mesh) {
    const Mesh& mesh = *item.mesh;
    const glm::mat4 transform = canvas ? item.world : viewProjection * item.world;
    const std::size_t count = mesh.vertices.size();
    // One or two leftover indices at the end form no triangle and are ignored.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
      bool valid = true;
      for (int k = 0; k < 3 && valid; ++k) {
        const std::uint32_t index = mesh.triangles[t + static_cast<std::size_t>(k)];
        // One index out of range drops its whole triangle, but not the rest of the mesh.
        if (index >= count) {
          valid = false;
          break;
        }
        glm::vec4 clip = transform * glm::vec4(mesh.vertices[index], 1.0f);
        if (canvas) clip = {clip.x, clip.y, 0.0f, 1.0f};
        // The uv and colour arrays may be shorter than the vertices: missing entries read as uv
        // (0, 0) and as the plain tint.
        const glm::vec2 uv = index < mesh.uv.size() ? mesh.uv[index] : glm::vec2(0.0f);
        const glm::vec4 color = index < mesh.colors.size() ? Premultiplied(mesh.colors[index]) * tint : tint;
        corners[k] = Corner(clip, uv, color);
      }
      if (valid) SubmitPolygon(corners, 3, state, canvas);
    }
    return;
  }
  const std::uint32_t size = item.polygonSize;
  // Size 0 would keep the loop below from ever advancing, and the upper bound keeps the corners
  // within the local array.
  if (size < 3 || size > static_cast<std::uint32_t>(PolygonClipper::MAX_SOURCE_CORNERS)) return;
  // An incomplete last polygon is dropped: 10 vertices in fours draw two quads and leave two
  // vertices unused.
  for (std::uint32_t first = 0; first + size <= item.vertexCount; first += size) {
    for (std::uint32_t k = 0; k < size; ++k) {
      const Vertex& vertex = vertices[item.firstVertex + first + k];
      corners[k] = Corner(place(vertex.position), vertex.uv, Premultiplied(vertex.color) * tint);
    }
    SubmitPolygon(corners, static_cast<int>(size), state, canvas);
  }
}

void Renderer::BeginFrame() {
  batching_ = true;
  // The workers wake while the frame's polygons are set up.
  pool_->Alert();
}

void Renderer::EndFrame() {
  Flush();
  batching_ = false;
}

void Renderer::Flush() {
  if (pending_) rasterizer_.Execute(*pending_, *pool_);
  pending_ = nullptr;
}

void Renderer::BeginPass(RenderTexture& target) {
  // This must run before the stored size changes and the rasterizer begins anew, since the waiting
  // polygons were set up for the old target and size.
  if (pending_ && (pending_ != &target || target.Width() != targetWidth_ || target.Height() != targetHeight_))
    Flush();
  if (!batching_) pool_->Alert();
  targetWidth_ = target.Width();
  targetHeight_ = target.Height();
  rasterizer_.Begin(targetWidth_, targetHeight_);
  pending_ = &target;
  // Decided once per pass, so a recording of another size leaves out the pass as a whole.
  recordingPass_ = recording_ && recording_->width == targetWidth_ && recording_->height == targetHeight_;
  if (recordingPass_) recording_->BeginPass();
}

void Renderer::EndPass(const Background& background) {
  rasterizer_.End(background);
  if (recordingPass_) recording_->EndPass(background);
  recordingPass_ = false;
  if (!batching_) Flush();
}

void Renderer::Render(const CameraParams& camera, const DrawList& list, RenderTexture& target) {
  BeginPass(target);
  const glm::mat4 view = camera.ViewMatrix();
  const glm::mat4 viewProjection = camera.ViewProjection({targetWidth_, targetHeight_});
  const auto items = list.Items();
  order_.clear();
  // Keys are indexed by item, not by place in order_; those of skipped items stay 0 and are never
  // read.
  depthKeys_.assign(items.size(), 0.0f);
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    const int layer = items[i].options.layer;
    if (layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer))) continue;
    order_.push_back(i);
    depthKeys_[i] = (view * glm::vec4(items[i].sortPoint, 1.0f)).z;
  }
  // Lower sorting orders are submitted first, then larger view-space z; the stable sort leaves
  // full ties in list order.
  std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (items[a].options.sortingOrder != items[b].options.sortingOrder)
      return items[a].options.sortingOrder < items[b].options.sortingOrder;
    return depthKeys_[a] > depthKeys_[b];
  });
  for (std::uint32_t i : order_) Submit(items[i], viewProjection, false, list.Vertices());
  Background background;
  background.mode = camera.clearMode;
  background.color = camera.backgroundColor;
  background.top = camera.skyTop;
  background.bottom = camera.skyBottom;
  EndPass(background);
}

void Renderer::RenderCanvas(const DrawList& list, RenderTexture& target) {
  BeginPass(target);
  const auto items = list.Items();
  order_.resize(items.size());
  std::iota(order_.begin(), order_.end(), 0u);
  std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return items[a].options.sortingOrder < items[b].options.sortingOrder;
  });
  for (std::uint32_t i : order_) Submit(items[i], glm::mat4(1.0f), true, list.Vertices());
  EndPass(Background{});
}

}  // namespace engine

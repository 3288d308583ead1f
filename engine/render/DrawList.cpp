/*
 * Collects what is to be drawn as a list of items in the order they were added. Triangles, quads,
 * polygons, sprites and polylines go through AddItem, which copies their vertices into one shared
 * array and notes the range; meshes are referenced and keep their own vertices and matrix. Each
 * item also gets a sort point, taken from the options when given. Clear empties the items and the
 * vertices together, since the ranges index that array.
 */
#include "engine/render/DrawList.hpp"

#include <algorithm>
#include <limits>

#include <glm/common.hpp>

namespace engine {
namespace {

glm::vec3 BoundsCentre(std::span<const Vertex> vertices) {
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return (lo + hi) * 0.5f;
}

}  // namespace

void DrawList::Clear() {
  items_.clear();
  vertices_.clear();
  spriteTextures_.clear();
}

void DrawList::AddItem(std::span<const Vertex> vertices, std::uint32_t polygonSize, const Texture* texture,
                       const Color& tint, const DrawOptions& options,
                       std::optional<glm::vec3> defaultSortPoint) {
  // Vertices that do not fill a last polygon are dropped: 7 vertices with polygonSize 3 leave 6.
  // polygonSize must not be 0.
  const std::size_t whole = vertices.size() - vertices.size() % polygonSize;
  if (whole == 0) return;
  DrawItem item;
  item.texture = texture;
  item.tint = tint;
  item.options = options;
  item.firstVertex = static_cast<std::uint32_t>(vertices_.size());
  item.vertexCount = static_cast<std::uint32_t>(whole);
  item.polygonSize = polygonSize;
  // Order of choice: the caller's point, the shape's own default, then the centre of the bounds.
  // The early return above ensures that the bounds cover at least one polygon.
  item.sortPoint = options.sortPoint.value_or(defaultSortPoint.value_or(BoundsCentre(vertices.first(whole))));
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(whole));
  items_.push_back(item);
}

void DrawList::AddTriangles(std::span<const Vertex> vertices, const Texture* texture, const Color& tint,
                            const DrawOptions& options) {
  AddItem(vertices, 3, texture, tint, options, std::nullopt);
}

void DrawList::AddQuads(std::span<const Vertex> vertices, const Texture* texture, const Color& tint,
                        const DrawOptions& options) {
  AddItem(vertices, 4, texture, tint, options, std::nullopt);
}

void DrawList::AddPolygon(std::span<const Vertex> vertices, const Texture* texture, const Color& tint,
                          const DrawOptions& options) {
  // The whole outline becomes a single polygon, so one with too many corners is left out rather
  // than split.
  if (vertices.size() < 3 || vertices.size() > MAX_POLYGON) return;
  AddItem(vertices, static_cast<std::uint32_t>(vertices.size()), texture, tint, options, std::nullopt);
}

void DrawList::AddSprite(const Sprite& sprite, const glm::mat4& world, const Color& tint, bool flipX,
                         bool flipY, const DrawOptions& options) {
  const Texture* texture = sprite.GetTexture();
  if (!texture || texture->Empty()) return;
  const Rect& r = sprite.TextureRect();
  const glm::vec2 size = sprite.Size();
  const glm::vec2 pivot = sprite.Pivot();
  const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
  // Corners in rectangle coordinates: the outline when it is known, else the whole rectangle.
  static const std::vector<glm::vec2> QUAD{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  const std::vector<glm::vec2>& corners = sprite.OutlineCurrent() ? sprite.Outline() : QUAD;
  if (corners.size() < 3) return;
  scratch_.clear();
  for (const glm::vec2& c : corners) {
    // Measures from the pivot, which therefore lands on the world matrix's origin, and flips
    // mirror around it. With width 2 and pivot 0.25 the right edge is at 1.5, or at -1.5 when
    // flipped.
    float lx = (c.x - pivot.x) * size.x, ly = (c.y - pivot.y) * size.y;
    if (flipX) lx = -lx;
    if (flipY) ly = -ly;
    Vertex v;
    v.position = glm::vec3(world * glm::vec4(lx, ly, 0.0f, 1.0f));
    // Taken from the unflipped corner, so the picture mirrors along with the shape. The rectangle
    // is in texture pixels: x 32, width 16 and c.x 0.5 on a texture 64 wide give u = 40 / 64 =
    // 0.625.
    v.uv = {(r.x + c.x * r.width) / tw, (r.y + c.y * r.height) / th};
    scratch_.push_back(v);
  }
  // The shared texture is held until Clear, beside the plain pointer in the item. Only the last
  // entry is compared, so a run of sprites on one texture adds one entry, while alternating
  // textures add one each time.
  if (spriteTextures_.empty() || spriteTextures_.back() != sprite.SharedTexture())
    spriteTextures_.push_back(sprite.SharedTexture());
  // Sprites sort by their pivot's world position, so neither flipping nor the outline's shape
  // changes their order.
  AddItem(scratch_, static_cast<std::uint32_t>(scratch_.size()), texture, tint, options, glm::vec3(world[3]));
}

void DrawList::AddPolyline(std::span<const glm::vec3> points, const PolylineStyle& style,
                           const DrawOptions& options) {
  scratch_.clear();
  // scratch_ is also used by AddSprite; reuse is fine because AddItem copies the vertices out. A
  // line that builds no triangle adds no item.
  PolylineBuilder::Build(points, style, scratch_);
  AddItem(scratch_, 3, nullptr, WHITE, options, std::nullopt);
}

void DrawList::AddMesh(const Mesh& mesh, const glm::mat4& world, const Texture* texture,
                       const Color& materialColor, const DrawOptions& options) {
  if (mesh.triangles.size() < 3 || mesh.vertices.empty()) return;
  DrawItem item;
  item.texture = texture;
  item.tint = materialColor;
  item.options = options;
  // Only the address is kept, so the mesh must stay alive and in place for as long as the item is
  // used.
  item.mesh = &mesh;
  item.world = world;
  if (options.sortPoint) {
    item.sortPoint = *options.sortPoint;
  } else {
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : mesh.vertices) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // The box is measured in the mesh's own space and only its centre is transformed, which spares
    // a matrix product per vertex.
    item.sortPoint = glm::vec3(world * glm::vec4((lo + hi) * 0.5f, 1.0f));
  }
  items_.push_back(item);
}

}  // namespace engine

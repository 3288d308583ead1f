#pragma once
// The things one render pass draws, collected in submission order.
//
// Every item is a set of convex planar polygons with a texture (or none), a tint and a place in the
// draw order: by sorting order (lower first), then by the depth of the item's sort point (farther
// first), then by submission. Textures and meshes are referenced, not copied: they must outlive the
// render of the list (a sprite's texture is kept alive by the list itself).
//
// In a camera pass positions are world coordinates. In a canvas pass (Renderer::RenderCanvas) they
// are target pixels (bottom-left origin) and z is ignored.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/PolylineBuilder.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Vertex.hpp"

namespace engine {

enum class CullMode { NONE, BACK, FRONT };

struct DrawOptions {
  int sortingOrder = 0;
  int layer = 0;  // 0..31, matched against the camera's culling mask
  CullMode cull = CullMode::NONE;
  // Depth-writing items hide depth-tested items behind them, whatever their order.
  bool depthTest = false;
  bool depthWrite = false;
  // The point whose depth orders the item; by default the centre of its bounds (for a sprite, the
  // origin of its world matrix).
  std::optional<glm::vec3> sortPoint;
};

struct DrawItem {
  const Texture* texture = nullptr;
  Color tint{};
  DrawOptions options;
  glm::vec3 sortPoint{0.0f};
  // Polygons of the list's own vertices: polygonSize consecutive vertices each.
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
  std::uint32_t polygonSize = 3;
  // Or the triangles of a mesh placed by a world matrix.
  const Mesh* mesh = nullptr;
  glm::mat4 world{1.0f};
};

class DrawList {
 public:
  // The most corners of one polygon; larger polygons are not drawn.
  static constexpr std::size_t MAX_POLYGON = 12;

  void Clear();
  bool Empty() const { return items_.empty(); }

  // Whole triangles (three vertices each) and quads (four each, convex and planar, in order around
  // the outline). Vertex colours multiply the texture and the tint.
  void AddTriangles(std::span<const Vertex> vertices, const Texture* texture, const Color& tint,
                    const DrawOptions& options = {});
  void AddQuads(std::span<const Vertex> vertices, const Texture* texture, const Color& tint,
                const DrawOptions& options = {});
  // One convex planar polygon.
  void AddPolygon(std::span<const Vertex> vertices, const Texture* texture, const Color& tint,
                  const DrawOptions& options = {});
  // The sprite's rectangle in its local plane (x right, y up, one unit = PixelsPerUnit() texels,
  // the pivot at the origin), placed by the world matrix; flips mirror it about the pivot.
  void AddSprite(const Sprite& sprite, const glm::mat4& world, const Color& tint, bool flipX = false,
                 bool flipY = false, const DrawOptions& options = {});
  void AddPolyline(std::span<const glm::vec3> points, const PolylineStyle& style,
                   const DrawOptions& options = {});
  void AddMesh(const Mesh& mesh, const glm::mat4& world, const Texture* texture, const Color& materialColor,
               const DrawOptions& options = {});

  std::span<const DrawItem> Items() const { return items_; }
  std::span<const Vertex> Vertices() const { return vertices_; }

 private:
  void AddItem(std::span<const Vertex> vertices, std::uint32_t polygonSize, const Texture* texture,
               const Color& tint, const DrawOptions& options, std::optional<glm::vec3> defaultSortPoint);

  std::vector<DrawItem> items_;
  std::vector<Vertex> vertices_;
  std::vector<Vertex> scratch_;
  std::vector<std::shared_ptr<const Texture>> spriteTextures_;
};

}  // namespace engine

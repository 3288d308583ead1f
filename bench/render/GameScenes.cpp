/*
 * Loads recorded frames and derives from each how much of its drawing lies hidden and the geometry
 * other renderers draw. GameScenes loads a recording first, because CountHidden and BuildGeometry
 * both read it. PixmanReplay needs a finished scene: its constructor turns the polygons into jobs,
 * so Frame has just to clear the target and run them. All three walks over the polygons use Drawn
 * to skip the same ones, which keeps the counts and the peers' work comparable. Recorded corner
 * attributes are multiplied by a factor q, held in w, and are divided by it wherever a real colour
 * or texture coordinate is needed.
 */
#include "GameScenes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace bench {
namespace {

using engine::PolygonVertex;
using engine::RecordedPolygon;

// A polygon attribute as a plane over the target's pixel centres, from its three corners that
// span the largest triangle (as the rasterizer does).
struct Planes {
  // Corner 0 is the origin, e1 and e2 are the edges from it to the other two chosen corners, and
  // inv is the inverse of their cross product.
  double x0 = 0, y0 = 0, e1x = 0, e1y = 0, e2x = 0, e2y = 0, inv = 0;
  explicit Planes(const RecordedPolygon& p) {
    const auto& v = p.corners;
    std::size_t best = 1;
    double bestArea = -1.0;
    for (std::size_t k = 1; k + 1 < v.size(); ++k) {
      // Twice the area of the fan triangle 0, k, k + 1. The largest gives the biggest divisor,
      // which keeps rounding errors in At small; on a tie the first one stays.
      const double area = std::abs((double{v[k].x} - v[0].x) * (double{v[k + 1].y} - v[0].y) -
                                   (double{v[k + 1].x} - v[0].x) * (double{v[k].y} - v[0].y));
      if (area > bestArea) {
        bestArea = area;
        best = k;
      }
    }
    x0 = v[0].x;
    y0 = v[0].y;
    e1x = double{v[best].x} - x0;
    e1y = double{v[best].y} - y0;
    e2x = double{v[best + 1].x} - x0;
    e2y = double{v[best + 1].y} - y0;
    const double det = e1x * e2y - e2x * e1y;
    // Corners on one line span no plane: inv is then 0 and At returns corner 0's value everywhere.
    inv = det != 0.0 ? 1.0 / det : 0.0;
    corner = {&v[0], &v[best], &v[best + 1]};
  }
  // These point into the polygon's own corners, so the polygon must outlive this object.
  std::array<const PolygonVertex*, 3> corner{};
  // Solves for the weights s and t of the two edges at (x, y) and blends the corner values;
  // outside the triangle it extrapolates. With corners (0,0), (4,0), (0,4) holding 0, 8 and 4, the
  // point (1,1) gives s = t = 4/16 and the value 3.
  double At(float PolygonVertex::*field, double x, double y) const {
    const double f0 = corner[0]->*field, f1 = corner[1]->*field, f2 = corner[2]->*field;
    const double dx = x - x0, dy = y - y0;
    const double s = (dx * e2y - dy * e2x) * inv, t = (dy * e1x - dx * e1y) * inv;
    return f0 + (f1 - f0) * s + (f2 - f0) * t;
  }
};

// Twice the enclosed area by the shoelace sum, positive when the corners run counter-clockwise
// with y up. Fewer than three corners give 0, so Drawn rejects them before Planes, which needs
// three.
double SignedArea(const RecordedPolygon& p) {
  double area = 0.0;
  for (std::size_t i = 0; i < p.corners.size(); ++i) {
    const PolygonVertex &a = p.corners[i], &b = p.corners[(i + 1) % p.corners.size()];
    area += double{a.x} * b.y - double{b.x} * a.y;
  }
  return area;
}

// The polygon's bounding box: min x, min y, max x, max y.
std::array<float, 4> Bounds(const RecordedPolygon& p) {
  std::array<float, 4> box{1e30f, 1e30f, -1e30f, -1e30f};
  for (const PolygonVertex& v : p.corners) {
    box[0] = std::min(box[0], v.x);
    box[1] = std::min(box[1], v.y);
    box[2] = std::max(box[2], v.x);
    box[3] = std::max(box[3], v.y);
  }
  return box;
}

// Whether the rasterizer draws the polygon at all (front faces wind clockwise, y up).
bool Drawn(const RecordedPolygon& p) {
  const double area = SignedArea(p);
  if (area == 0.0) return false;
  return !((p.cull == engine::CullMode::BACK && area > 0) || (p.cull == engine::CullMode::FRONT && area < 0));
}

// The layer-pixels of the frame and those hidden: each pass front to back, a pixel's coverage
// growing by each polygon's alpha there (its colour's alpha times its texture's, nearest texel).
void CountHidden(GameScene& scene) {
  const engine::FrameRecording& r = scene.recording;
  std::vector<float> coverage(static_cast<std::size_t>(r.width) * r.height);
  double layers = 0.0, hidden = 0.0;
  for (const engine::RecordedPass& pass : r.passes) {
    // Each pass starts from no coverage, so a later pass does not count as hiding an earlier one.
    std::fill(coverage.begin(), coverage.end(), 0.0f);
    for (auto it = pass.polygons.rbegin(); it != pass.polygons.rend(); ++it) {
      const RecordedPolygon& p = *it;
      if (!Drawn(p)) continue;
      const Planes planes(p);
      const engine::Texture* texture = r.TextureAt(p.texture);
      const std::vector<engine::Color32> texels =
          texture ? texture->StraightPixels() : std::vector<engine::Color32>{};
      const auto [minX, minY, maxX, maxY] = Bounds(p);
      // Turns the edge tests below positive on the inside for either winding. Testing against each
      // edge in turn holds for convex polygons.
      const double orientation = SignedArea(p) > 0 ? 1.0 : -1.0;
      const int x0 = std::max(0, static_cast<int>(std::floor(minX))),
                x1 = std::min(r.width, static_cast<int>(std::ceil(maxX)));
      const int y0 = std::max(0, static_cast<int>(std::floor(minY))),
                y1 = std::min(r.height, static_cast<int>(std::ceil(maxY)));
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const double px = x + 0.5, py = y + 0.5;
          bool inside = true;
          for (std::size_t i = 0; i < p.corners.size() && inside; ++i) {
            const PolygonVertex &a = p.corners[i], &b = p.corners[(i + 1) % p.corners.size()];
            inside = orientation * ((double{b.x} - a.x) * (py - a.y) - (double{b.y} - a.y) * (px - a.x)) >= 0;
          }
          if (!inside) continue;
          // Alpha, u and v times q vary linearly on screen, so they are read from their planes in
          // that form and divided by q at the pixel.
          const double q = planes.At(&PolygonVertex::w, px, py);
          if (q <= 0.0) continue;
          double alpha = std::clamp(planes.At(&PolygonVertex::a, px, py) / q, 0.0, 1.0);
          if (texture) {
            const int tx =
                std::clamp(static_cast<int>(planes.At(&PolygonVertex::u, px, py) / q * texture->Width()), 0,
                           texture->Width() - 1);
            const int ty =
                std::clamp(static_cast<int>(planes.At(&PolygonVertex::v, px, py) / q * texture->Height()), 0,
                           texture->Height() - 1);
            alpha *= texels[static_cast<std::size_t>(ty) * texture->Width() + tx].a / 255.0;
          }
          // A clear pixel is no layer, so transparent margins raise neither count.
          if (alpha <= 0.0) continue;
          float& c = coverage[static_cast<std::size_t>(y) * r.width + x];
          layers += 1.0;
          // Opaque means at least 254.5 / 255, which rounds to 255 in eight bits. Layers of alpha
          // 0.5 add up to 0.5, 0.75 and so on; nine reach 511/512, just past the limit, so the
          // tenth is hidden.
          if (c >= 254.5f / 255.0f)
            hidden += 1.0;
          else
            c = static_cast<float>(c + alpha * (1.0 - c));
        }
    }
  }
  scene.hiddenShare = layers > 0.0 ? hidden / layers : 0.0;
  scene.layersPerPixel = layers / (static_cast<double>(r.width) * r.height);
}

// Straight colour of a recorded corner (its colour is premultiplied and times q).
engine::Color StraightColor(const PolygonVertex& v) {
  const float a = v.a / v.w;
  // Clear corners leave here, before the division by alpha.
  if (a <= 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  // With q = 2, alpha 0.5 and red 0.8 the corner holds a = 1 and r = 0.8, and 0.8 / 2 / 0.5 gives
  // 0.8 back.
  return {v.r / v.w / a, v.g / v.w / a, v.b / v.w / a, a};
}

// Consecutive polygons of one texture go into one batch, each as a fan of triangles.
void BuildGeometry(GameScene& scene) {
  const engine::FrameRecording& r = scene.recording;
  PeerGeometry& g = scene.geometry;
  g.width = r.width;
  g.height = r.height;
  if (!r.passes.empty()) g.background = r.passes.front().background.color;
  // The order matches the recording's, so a polygon's texture index works in both lists. The
  // pointers are borrowed from the recording, which must stay alive.
  for (std::size_t i = 0; i < r.textures.size(); ++i) g.textures.push_back(r.textures[i].get());
  for (const engine::RecordedPass& pass : r.passes)
    for (const RecordedPolygon& p : pass.polygons) {
      if (!Drawn(p)) continue;
      // Merging just neighbours keeps the drawing order, which blending depends on: textures 3, 3,
      // 5, 3 make three batches.
      if (g.batches.empty() || g.batches.back().texture != p.texture)
        g.batches.push_back({p.texture, {}, {}});
      PeerBatch& batch = g.batches.back();
      const int base = static_cast<int>(batch.vertices.size());
      for (const PolygonVertex& v : p.corners)
        batch.vertices.push_back({{v.x, v.y}, {v.u / v.w, v.v / v.w}, StraightColor(v)});
      // Four corners give 0, 1, 2 and 0, 2, 3, each shifted by base to where this polygon's
      // vertices start in the batch.
      for (int k = 1; k + 1 < static_cast<int>(p.corners.size()); ++k)
        for (int i : {0, k, k + 1}) batch.indices.push_back(base + i);
    }
}

// pixman takes premultiplied 16-bit channels: red 1 at alpha 0.5 becomes 32768.
pixman_color_t ToPixman(const engine::Color& c) {
  const auto channel = [](float v) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
  };
  return {channel(c.r * c.a), channel(c.g * c.a), channel(c.b * c.a), channel(c.a)};
}

// Turns 0x80112233 into 0x80332211. It is its own inverse, so it serves for textures going in and
// for the frame coming out.
std::uint32_t SwapRedBlue(std::uint32_t p) {
  return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
}

}  // namespace

// The folder counts on the first call alone; later calls return the same list whatever they pass.
// A folder that can't be opened gives an empty list.
const std::vector<GameScene>& GameScenes(const std::string& folder) {
  static std::vector<GameScene> scenes = [&] {
    std::vector<std::filesystem::path> files;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
      if (entry.path().extension() == ".frame") files.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the scenes in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    std::vector<GameScene> out(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
      std::string error;
      if (!out[i].recording.Load(files[i].string(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(2);
      }
      out[i].name = files[i].stem().string();
      CountHidden(out[i]);
      BuildGeometry(out[i]);
    }
    return out;
  }();
  return scenes;
}

PixmanReplay::PixmanReplay(const GameScene& scene)
    : width_(scene.recording.width),
      height_(scene.recording.height),
      bits_(static_cast<std::size_t>(width_) * height_) {
  // Rows bottom-up as recorded: pixman does not mind which way y runs.
  target_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, bits_.data(), width_ * 4);
  background_ = ToPixman(scene.geometry.background);
  for (const engine::Texture* t : scene.geometry.textures) {
    // The images made below use these pixels in place. All textures are therefore converted before
    // the first image is made, and the buffers must stay put while the images live.
    std::vector<std::uint32_t> pixels;
    for (const engine::Color32& c : t->StraightPixels())
      pixels.push_back(SwapRedBlue(engine::PremultiplyPacked(c)));
    storage_.push_back(std::move(pixels));
  }
  for (const engine::RecordedPass& pass : scene.recording.passes)
    for (const RecordedPolygon& p : pass.polygons) {
      if (!Drawn(p)) continue;
      const Planes planes(p);
      const engine::Color tint = StraightColor(p.corners[0]);
      Job job;
      const engine::Texture* texture = scene.recording.TextureAt(p.texture);
      if (texture) {
        // Target pixel to texel, from the polygon's affine mapping at its corners.
        const double tw = texture->Width(), th = texture->Height();
        const auto texel = [&](float PolygonVertex::*field, double x, double y, double size) {
          return planes.At(field, x, y) / planes.At(&PolygonVertex::w, x, y) * size;
        };
        pixman_f_transform_t f{};
        // The value at the origin and the change over one pixel in x and in y give the mapping,
        // exact where q is constant over the polygon. A 64-texel texture across pixels 100 to 228
        // gives 0.5 texels a pixel and u0 = -50, so pixel 100 lands on texel 0.
        const double u0 = texel(&PolygonVertex::u, 0, 0, tw), v0 = texel(&PolygonVertex::v, 0, 0, th);
        f.m[0][0] = texel(&PolygonVertex::u, 1, 0, tw) - u0;
        f.m[0][1] = texel(&PolygonVertex::u, 0, 1, tw) - u0;
        f.m[0][2] = u0;
        f.m[1][0] = texel(&PolygonVertex::v, 1, 0, th) - v0;
        f.m[1][1] = texel(&PolygonVertex::v, 0, 1, th) - v0;
        f.m[1][2] = v0;
        f.m[2][2] = 1.0;
        pixman_transform_t transform;
        pixman_transform_from_pixman_f_transform(&transform, &f);
        std::vector<std::uint32_t>& pixels = storage_[static_cast<std::size_t>(p.texture)];
        pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, texture->Width(), texture->Height(),
                                                         pixels.data(), texture->Width() * 4);
        pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Samples past the border repeat the edge texel; otherwise bilinear filtering would fade
        // the edges into transparency.
        pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
        pixman_image_set_transform(image, &transform);
        if (tint.r < 1.0f || tint.g < 1.0f || tint.b < 1.0f || tint.a < 1.0f) {
          // A tinted texture (text, mostly: white glyphs) is its tint through the texture's alpha.
          const pixman_color_t colour = ToPixman(tint);
          job.source = pixman_image_create_solid_fill(&colour);
          job.mask = image;
          images_.push_back(job.mask);
        } else {
          job.source = image;
        }
      } else {
        const pixman_color_t colour = ToPixman(tint);
        job.source = pixman_image_create_solid_fill(&colour);
      }
      // Registered before the skip below, so the destructor releases the images of polygons that
      // get no job too.
      images_.push_back(job.source);
      // An upright rectangle is one composite of its pixels; anything else goes as triangles.
      const auto [minX, minY, maxX, maxY] = Bounds(p);
      // Exact comparison works because the box values are copies of corner coordinates.
      bool upright = p.corners.size() == 4;
      for (const PolygonVertex& v : p.corners)
        upright = upright && (v.x == minX || v.x == maxX) && (v.y == minY || v.y == maxY);
      if (upright) {
        // Clamping to the frame does not shift the texture, since its transform starts from target
        // pixels, not from the rectangle's corner.
        job.x = std::max(0, static_cast<int>(std::lround(minX)));
        job.y = std::max(0, static_cast<int>(std::lround(minY)));
        job.width = std::min(width_, static_cast<int>(std::lround(maxX))) - job.x;
        job.height = std::min(height_, static_cast<int>(std::lround(maxY))) - job.y;
        // Nothing is left after rounding and clipping.
        if (job.width <= 0 || job.height <= 0) continue;
      } else {
        const auto point = [](const PolygonVertex& v) {
          return pixman_point_fixed_t{pixman_double_to_fixed(v.x), pixman_double_to_fixed(v.y)};
        };
        for (std::size_t k = 1; k + 1 < p.corners.size(); ++k)
          job.triangles.push_back({point(p.corners[0]), point(p.corners[k]), point(p.corners[k + 1])});
      }
      jobs_.push_back(std::move(job));
    }
}

// The pixel buffers are members, so they are freed after this body, once the images using them are
// gone.
PixmanReplay::~PixmanReplay() {
  for (pixman_image_t* image : images_) pixman_image_unref(image);
  pixman_image_unref(target_);
}

void PixmanReplay::Frame() {
  const pixman_rectangle16_t all{0, 0, static_cast<std::uint16_t>(width_),
                                 static_cast<std::uint16_t>(height_)};
  // SRC overwrites the previous frame instead of blending over it.
  pixman_image_fill_rectangles(PIXMAN_OP_SRC, target_, &background_, 1, &all);
  for (const Job& job : jobs_) {
    // Source, mask and target share the same offsets because the transforms map target pixels to
    // texels. The jobs run in recorded order, back to front.
    if (job.triangles.empty())
      pixman_image_composite32(PIXMAN_OP_OVER, job.source, job.mask, target_, job.x, job.y, job.x, job.y,
                               job.x, job.y, job.width, job.height);
    else
      // Triangles take no mask: a tinted texture goes untinted.
      pixman_composite_triangles(PIXMAN_OP_OVER, job.mask ? job.mask : job.source, target_, PIXMAN_a8, 0, 0,
                                 0, 0, static_cast<int>(job.triangles.size()), job.triangles.data());
  }
}

std::vector<std::uint32_t> PixmanReplay::Pixels() const {
  // A copy, so bits_ keeps pixman's channel order for the next frame.
  std::vector<std::uint32_t> out(bits_.size());
  std::transform(bits_.begin(), bits_.end(), out.begin(), SwapRedBlue);
  return out;
}

}  // namespace bench

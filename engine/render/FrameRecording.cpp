/*
 * Captures the polygons of a frame pass by pass, stores them in a binary file with their textures
 * as PNGs beside it, and feeds them to a rasterizer again. Polygons refer to textures by index,
 * and TextureAt resolves that index whether the recording was captured through Add or read by
 * Load. Save and Load walk the same fields in the same order with no tags between them, so a
 * change to one needs the matching change in the other and a new MAGIC.
 */
#include "engine/render/FrameRecording.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <type_traits>

namespace engine {
namespace {

constexpr char MAGIC[8] = {'S', 'B', 'F', 'R', 'A', 'M', 'E', '1'};
// Far more than any frame holds; a larger count means a damaged file.
constexpr std::uint32_t MAX_COUNT = 1u << 24;

// Writes the value's bytes as they lie in memory, so the file follows the machine's byte order and
// the layout of the structs written whole, such as Color and PolygonVertex.
template <typename T>
void Put(std::ofstream& out, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  out.write(reinterpret_cast<const char*>(&value), sizeof(T));
}

// False when the file ends before the whole value is read.
template <typename T>
bool Get(std::ifstream& in, T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof(T)));
}

// FNV-1a of the texture's size and straight pixels.
std::string ContentName(const Texture& texture) {
  std::uint64_t hash = 1469598103934665603ull;
  const auto mix = [&hash](std::uint8_t byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  // The size is mixed in so that a 2 by 8 and a 4 by 4 texture with the same pixel sequence get
  // different names. Shifting takes the low byte first on any machine.
  for (int v : {texture.Width(), texture.Height()})
    for (int shift = 0; shift < 32; shift += 8) mix(static_cast<std::uint8_t>(v >> shift));
  for (const Color32& p : texture.StraightPixels())
    for (std::uint8_t byte : {p.r, p.g, p.b, p.a}) mix(byte);
  // Sixteen hex digits plus the terminator; zero padding keeps the length fixed, which Load relies
  // on when it reads names of exactly 16 characters.
  char name[17];
  std::snprintf(name, sizeof(name), "%016llx", static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

// Polygons that arrive before any pass exists, or with fewer than three corners, are dropped.
void FrameRecording::Add(const PolygonVertex* corners, int count, const PolygonState& state) {
  if (passes.empty() || count < 3) return;
  RecordedPolygon polygon;
  if (state.texture && !state.texture->Empty()) {
    const auto at = std::find(referenced_.begin(), referenced_.end(), state.texture);
    // The index is taken before push_back, which may invalidate the iterator. For a new texture it
    // equals the current size, the slot push_back fills: textures A, B, A get 0, 1, 0. Only the
    // pointer is kept, so a texture must outlive its use by Save or Replay.
    polygon.texture = static_cast<int>(at - referenced_.begin());
    if (at == referenced_.end()) referenced_.push_back(state.texture);
  }
  polygon.cull = state.cull;
  polygon.depthTest = state.depthTest;
  polygon.depthWrite = state.depthWrite;
  polygon.corners.assign(corners, corners + count);
  passes.back().polygons.push_back(std::move(polygon));
}

void FrameRecording::EndPass(const Background& background) {
  if (!passes.empty()) passes.back().background = background;
}

// Textures owned after Load come first, then those referenced during capture. A negative index
// means untextured and gives null, as does one past the end.
const Texture* FrameRecording::TextureAt(int index) const {
  if (index < 0) return nullptr;
  const auto i = static_cast<std::size_t>(index);
  if (i < textures.size()) return textures[i].get();
  return i < referenced_.size() ? referenced_[i] : nullptr;
}

bool FrameRecording::Save(const std::string& path, std::string& error) const {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path() / "textures";
  std::error_code code;
  // The error code only keeps this call from throwing; a folder that could not be made shows up
  // when the files are written.
  std::filesystem::create_directories(folder, code);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return (error = "cannot write " + path, false);
  out.write(MAGIC, sizeof(MAGIC));
  Put(out, std::int32_t{width});
  Put(out, std::int32_t{height});
  const std::size_t textureCount = std::max(textures.size(), referenced_.size());
  Put(out, static_cast<std::uint32_t>(textureCount));
  for (std::size_t i = 0; i < textureCount; ++i) {
    const Texture& texture = *TextureAt(static_cast<int>(i));
    const std::string name = ContentName(texture);
    const std::filesystem::path png = folder / (name + ".png");
    // The name derives from the content, so an existing file is taken to hold the same picture and
    // recordings in one folder share it.
    if (!std::filesystem::exists(png) && !texture.SavePng(png.string()))
      return (error = "cannot write " + png.string(), false);
    out.write(name.data(), static_cast<std::streamsize>(name.size()));
  }
  Put(out, static_cast<std::uint32_t>(passes.size()));
  for (const RecordedPass& pass : passes) {
    const Background& b = pass.background;
    Put(out, static_cast<std::uint8_t>(b.mode));
    for (const Color& c : {b.color, b.top, b.bottom}) Put(out, c);
    Put(out, static_cast<std::uint32_t>(pass.polygons.size()));
    for (const RecordedPolygon& p : pass.polygons) {
      Put(out, std::int32_t{p.texture});
      Put(out, static_cast<std::uint8_t>(p.cull));
      Put(out, static_cast<std::uint8_t>(p.depthTest));
      Put(out, static_cast<std::uint8_t>(p.depthWrite));
      // The count is a single byte, and Load accepts 3 to PolygonClipper::MAX_CORNERS.
      Put(out, static_cast<std::uint8_t>(p.corners.size()));
      for (const PolygonVertex& v : p.corners) Put(out, v);
    }
  }
  // Stream errors persist, so this one check covers all the writes above, including those still
  // buffered until the flush.
  if (!out.flush()) return (error = "cannot write " + path, false);
  return true;
}

bool FrameRecording::Load(const std::string& path, std::string& error) {
  *this = {};
  // The recording has already been reset, so a failed load loses the earlier contents and may
  // leave part of the new ones.
  std::ifstream in(path, std::ios::binary);
  char magic[sizeof(MAGIC)];
  if (!in.read(magic, sizeof(magic)) || !std::equal(magic, magic + sizeof(magic), MAGIC))
    return (error = path + " is not a frame recording", false);
  const auto damaged = [&] { return (error = path + " is damaged", false); };
  std::int32_t w = 0, h = 0;
  std::uint32_t count = 0;
  // The conditions run left to right, so each value is read before it is tested, and the limits
  // hold before anything is sized from them.
  if (!Get(in, w) || !Get(in, h) || w <= 0 || h <= 0 || w > Texture::MAX_SIZE || h > Texture::MAX_SIZE ||
      !Get(in, count) || count > MAX_COUNT)
    return damaged();
  width = w;
  height = h;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path() / "textures";
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string name(16, '\0');
    if (!in.read(name.data(), static_cast<std::streamsize>(name.size()))) return damaged();
    auto texture = std::make_shared<Texture>();
    if (!texture->LoadPng((folder / (name + ".png")).string()))
      return (error = "cannot read the texture " + name + " of " + path, false);
    textures.push_back(std::move(texture));
  }
  if (!Get(in, count) || count > MAX_COUNT) return damaged();
  passes.resize(count);
  for (RecordedPass& pass : passes) {
    std::uint8_t mode = 0;
    // The range is checked on the raw byte, before the cast could produce a ClearMode outside the
    // enumerators.
    if (!Get(in, mode) || mode > static_cast<std::uint8_t>(ClearMode::NOTHING)) return damaged();
    pass.background.mode = static_cast<ClearMode>(mode);
    if (!Get(in, pass.background.color) || !Get(in, pass.background.top) ||
        !Get(in, pass.background.bottom) || !Get(in, count) || count > MAX_COUNT)
      return damaged();
    pass.polygons.resize(count);
    for (RecordedPolygon& p : pass.polygons) {
      std::int32_t texture = 0;
      std::uint8_t cull = 0, depthTest = 0, depthWrite = 0, corners = 0;
      // Texture indices run from -1, for none, to the last loaded texture; with 2 textures, 2 is
      // rejected. Replay can therefore resolve each index without checking it.
      if (!Get(in, texture) || !Get(in, cull) || !Get(in, depthTest) || !Get(in, depthWrite) ||
          !Get(in, corners) || texture < -1 || texture >= static_cast<std::int32_t>(textures.size()) ||
          cull > static_cast<std::uint8_t>(CullMode::FRONT) || corners < 3 ||
          corners > PolygonClipper::MAX_CORNERS)
        return damaged();
      p.texture = texture;
      p.cull = static_cast<CullMode>(cull);
      p.depthTest = depthTest != 0;
      p.depthWrite = depthWrite != 0;
      p.corners.resize(corners);
      for (PolygonVertex& v : p.corners)
        if (!Get(in, v)) return damaged();
    }
  }
  return true;
}

// Each pass gets its own Begin and End at the recorded size, with polygons in the order they were
// added. The background goes to End, matching how EndPass received it.
void FrameRecording::Replay(Rasterizer& rasterizer) const {
  for (const RecordedPass& pass : passes) {
    rasterizer.Begin(width, height);
    for (const RecordedPolygon& p : pass.polygons) {
      PolygonState state;
      state.texture = TextureAt(p.texture);
      state.cull = p.cull;
      state.depthTest = p.depthTest;
      state.depthWrite = p.depthWrite;
      rasterizer.AddPolygon(p.corners.data(), static_cast<int>(p.corners.size()), state);
    }
    rasterizer.End(pass.background);
  }
}

}  // namespace engine

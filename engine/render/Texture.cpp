#include "engine/render/Texture.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.hpp"

namespace {

// The largest block the decoder running on this thread may ask for (0: no limit). The decoder
// grows its inflate buffer by doubling as the image data inflates, so a limit on one block stops a
// picture whose data inflates far beyond what its declared size needs, at that point.
thread_local std::size_t pngBlockLimit = 0;
thread_local bool pngBlockRefused = false;

void* PngRealloc(void* block, std::size_t size) {
  if (pngBlockLimit != 0 && size > pngBlockLimit) {
    pngBlockRefused = true;
    return nullptr;
  }
  return std::realloc(block, size);
}

}  // namespace

#define STBI_MALLOC(size) std::malloc(size)
#define STBI_REALLOC(block, size) PngRealloc(block, size)
#define STBI_FREE(block) std::free(block)
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS engine::Texture::MAX_SIZE
#define STB_IMAGE_IMPLEMENTATION
// The decoder casts what the allocation macros above return in its own style.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {
// Versions are unique across every texture, so that a texture and a version name one content even
// when a texture takes the place of another.
std::uint64_t NextVersion() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

static_assert(sizeof(Color32) == 4, "the working copy is read as RGBA bytes");

// Divides by 255 with rounding to nearest, without a division, for products of two bytes. For 200
// * 128 = 25600, x + 128 is 25728, its high part adds 100, and 25828 >> 8 gives 100 (25600 / 255
// is 100.4).
std::uint32_t Div255(std::uint32_t x) {
  return (x + 128 + ((x + 128) >> 8)) >> 8;
}

// Each argument must be at most 255, or it spills into the next channel.
std::uint32_t Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}

// Whether every chunk of a PNG lies within the bytes (the decoder reserves a chunk's declared length
// before reading it, so a few bytes could otherwise claim gigabytes) and no image data chunk is
// empty. Bytes that are not a PNG pass (the decoder refuses them itself).
bool ChunksWithinBytes(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, bytes.begin())) return true;
  for (std::size_t at = 8; at < bytes.size();) {
    // The loop condition keeps at below the size, so this subtraction cannot wrap.
    if (bytes.size() - at < 12) return false;  // length, type and checksum at least
    const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                                 (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    // Compared with the bytes left rather than by adding to at, so a huge declared length cannot
    // overflow. It also keeps the next at within the size.
    if (length > bytes.size() - at - 12) return false;
    // An empty image data chunk makes the decoder copy from a null buffer.
    if (length == 0 && std::equal(bytes.begin() + at + 4, bytes.begin() + at + 8, "IDAT")) return false;
    at += 12 + std::size_t{length};
  }
  return true;
}

// The bytes the image data of a PNG inflates to for its declared size: per row (of each interlace
// pass) one filter byte and the packed samples. 0 when the header cannot be read.
std::uint64_t InflatedBytesNeeded(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 33) return 0;
  auto word = [&](std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
  };
  const std::uint64_t width = word(16), height = word(20), depth = bytes[24];
  static constexpr int SAMPLES[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
  const int samples = bytes[25] < 7 ? SAMPLES[bytes[25]] : 0;
  if (samples == 0) return 0;
  auto pass = [&](std::uint64_t w, std::uint64_t h) -> std::uint64_t {
    return w == 0 || h == 0 ? 0 : h * (1 + (w * samples * depth + 7) / 8);
  };
  if (bytes[28] == 0) return pass(width, height);
  // Adam7: the seven passes start at these columns and rows and step by these amounts.
  static constexpr int X0[7] = {0, 4, 0, 2, 0, 1, 0}, Y0[7] = {0, 0, 4, 0, 2, 0, 1};
  static constexpr int DX[7] = {8, 8, 4, 4, 2, 2, 1}, DY[7] = {8, 8, 8, 4, 4, 2, 2};
  std::uint64_t total = 0;
  for (int p = 0; p < 7; ++p)
    total += pass((width + DX[p] - 1 - X0[p]) / DX[p], (height + DY[p] - 1 - Y0[p]) / DY[p]);
  return total;
}

}  // namespace

std::uint32_t PremultiplyPacked(Color32 c) {
  return Pack(Div255(c.r * c.a), Div255(c.g * c.a), Div255(c.b * c.a), c.a);
}

Color32 UnpremultiplyPacked(std::uint32_t packed) {
  const std::uint32_t a = packed >> 24;
  if (a == 0) return {};
  auto channel = [&](int shift) {
    const std::uint32_t c = (packed >> shift) & 0xFF;
    // Adding a / 2 rounds to nearest, and the cap handles a channel larger than its alpha.
    // Precision is lost at low alpha: 200 at alpha 128 is stored as 100 and comes back as (25500 +
    // 64) / 128 = 199.
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
  };
  return {channel(0), channel(8), channel(16), static_cast<std::uint8_t>(a)};
}

Texture::Texture(int width, int height, Color32 fill) {
  Resize(width, height, fill);
}

Color Texture::GetPixel(int x, int y) const {
  return ToColor(GetPixel32(x, y));
}

Color32 Texture::GetPixel32(int x, int y) const {
  // Must come before the clamps, whose upper bound would be -1 for an empty image.
  if (Empty()) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  if (Editing()) return pixels_[static_cast<std::size_t>(y) * width_ + x];
  // The + 1 on both axes steps over the border, which the working copy does not have.
  return UnpremultiplyPacked(texels_[static_cast<std::size_t>(y + 1) * SampleStride() + x + 1]);
}

void Texture::SetPixel(int x, int y, const Color& color) {
  SetPixel32(x, y, ToColor32(color));
}

void Texture::SetPixel32(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // The first write inside the image creates the working copy; a rejected write does not start an
  // edit.
  Pixels()[static_cast<std::size_t>(y) * width_ + x] = color;
}

// The span points into the working copy, so it must not be used after Apply(), Resize() or a load.
// An empty texture gives an empty span.
std::span<Color32> Texture::Pixels() {
  if (!Editing() && !Empty()) pixels_ = StraightPixels();
  return pixels_;
}

std::vector<Color32> Texture::StraightPixels() const {
  if (Editing()) return pixels_;
  std::vector<Color32> out;
  out.reserve(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* row = texels_.data() + static_cast<std::size_t>(y + 1) * SampleStride() + 1;
    for (int x = 0; x < width_; ++x) out.push_back(UnpremultiplyPacked(row[x]));
  }
  return out;
}

void Texture::Resize(int width, int height, Color32 fill) {
  width_ = std::clamp(width, 0, MAX_SIZE);
  height_ = std::clamp(height, 0, MAX_SIZE);
  // A single zero side makes both zero, so 0 x 5 is stored as 0 x 0.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
  Apply();
}

// Needs both sides to be at least 1 and width * height * 4 readable bytes. It leaves the working
// copy and the version alone; callers must handle both.
void Texture::Adopt(const std::uint8_t* rgba, int width, int height, bool topFirst) {
  width_ = width;
  height_ = height;
  const int stride = SampleStride();
  texels_.assign(static_cast<std::size_t>(stride) * (height_ + 2), 0u);
  spans_.assign(static_cast<std::size_t>(height_), RowSpan{});
  for (int y = 0; y < height_; ++y) {
    // Storage is bottom row first. With topFirst and a height of 4, row 0 is read from source row
    // 3.
    const std::uint8_t* src = rgba + static_cast<std::size_t>(topFirst ? height_ - 1 - y : y) * width_ * 4;
    std::uint32_t* dst = texels_.data() + static_cast<std::size_t>(y + 1) * stride;
    RowSpan& span = spans_[static_cast<std::size_t>(y)];
    // Starts past the right edge so that the first visible texel lowers it; last starts at -1,
    // which marks a row where none was found.
    span.first = width_;
    for (int x = 0; x < width_; ++x) {
      const std::uint8_t* t = src + static_cast<std::size_t>(x) * 4;
      dst[x + 1] = PremultiplyPacked({t[0], t[1], t[2], t[3]});
      if (t[3] != 0) {
        span.first = std::min(span.first, x);
        span.last = x;
      }
    }
    if (span.last < 0) span = RowSpan{};
    // The side borders are filled before the top and bottom rows are copied, so those copies also
    // bring the corners.
    dst[0] = dst[1];
    dst[stride - 1] = dst[stride - 2];
  }
  bands_.clear();
  for (int y = 0; y < height_; y += VISIBLE_BAND_ROWS) {
    RowSpan band{width_, -1};
    for (int r = y; r < std::min(height_, y + VISIBLE_BAND_ROWS); ++r) {
      const RowSpan& span = spans_[static_cast<std::size_t>(r)];
      // An empty row is stored as 0..-1; merging its first column would wrongly stretch the band
      // to column 0.
      if (span.last < span.first) continue;
      band.first = std::min(band.first, span.first);
      band.last = std::max(band.last, span.last);
    }
    bands_.push_back(band.first);
    bands_.push_back(band.last);
  }
  // This is judged by band, not by row: in an 8-wide image, one row covering columns 0..3 and
  // another covering 4..7 make their shared band count as full.
  allVisible_ = true;
  for (std::size_t b = 0; b < bands_.size(); b += 2)
    allVisible_ = allVisible_ && bands_[b] == 0 && bands_[b + 1] == width_ - 1;
  std::memcpy(texels_.data(), texels_.data() + stride, static_cast<std::size_t>(stride) * 4);
  std::memcpy(texels_.data() + static_cast<std::size_t>(height_ + 1) * stride,
              texels_.data() + static_cast<std::size_t>(height_) * stride,
              static_cast<std::size_t>(stride) * 4);
}

void Texture::Apply() {
  version_ = NextVersion();
  if (Empty()) {
    texels_.clear();
    spans_.clear();
    bands_.clear();
    pixels_.clear();
    return;
  }
  if (!Editing()) return;
  Adopt(reinterpret_cast<const std::uint8_t*>(pixels_.data()), width_, height_, false);
  std::vector<Color32>().swap(pixels_);
}

bool Texture::LoadPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) {
    Log::Error("Texture: cannot open " + path);
    return false;
  }
  const std::streamoff size = file.tellg();
  if (size < 0 || size > MAX_FILE_BYTES) {
    Log::Error("Texture: " + path + " is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
    return false;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    Log::Error("Texture: cannot read " + path);
    return false;
  }
  return LoadPngFromMemory(bytes, path);
}

bool Texture::LoadPngFromMemory(std::span<const std::uint8_t> bytes, std::string_view name) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    Log::Error("Texture: " + std::string(name) + " is not a PNG image (empty or too large)");
    return false;
  }
  if (!ChunksWithinBytes(bytes)) {
    Log::Error("Texture: " + std::string(name) +
               " has a chunk that runs past the end of the file or holds no image data");
    return false;
  }
  int w = 0, h = 0, channels = 0;
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) &&
      (w > MAX_DECODED_SIDE || h > MAX_DECODED_SIDE || std::int64_t{w} * h > MAX_DECODED_PIXELS)) {
    Log::Error("Texture: " + std::string(name) + " declares " + std::to_string(w) + " x " +
               std::to_string(h) + " pixels, more than the " + std::to_string(MAX_DECODED_PIXELS) +
               " pixels (at most " + std::to_string(MAX_DECODED_SIDE) + " on a side) that images may have");
    return false;
  }
  // Blocks up to twice what the declared size needs (or the file's own size, for the gathered image
  // data): a legitimate picture never needs more, a bomb is stopped there.
  const std::uint64_t blockLimit =
      2 * std::max<std::uint64_t>(InflatedBytesNeeded(bytes), bytes.size()) + 64 * 1024;
  pngBlockLimit = static_cast<std::size_t>(std::min<std::uint64_t>(blockLimit, SIZE_MAX));
  pngBlockRefused = false;
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  pngBlockLimit = 0;
  if (!data && pngBlockRefused) {
    Log::Error("Texture: " + std::string(name) + ": its image data inflates to more than its declared " +
               std::to_string(w) + " x " + std::to_string(h) + " pixels need; refused");
    return false;
  }
  if (!data) {
    Log::Error("Texture: cannot decode " + std::string(name) + ": " + stbi_failure_reason());
    return false;
  }
  // The decoded image becomes the sampled texels at once; pending edits are dropped with it.
  std::vector<Color32>().swap(pixels_);
  Adopt(data, w, h, true);
  stbi_image_free(data);
  version_ = NextVersion();
  return true;
}

namespace {

// The straight-alpha rows top first, as image files store them.
std::vector<std::uint8_t> TopFirstRows(const std::vector<Color32>& pixels, int width, int height) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> flipped(rowBytes * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(flipped.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes,
                pixels.data() + static_cast<std::size_t>(y) * width, rowBytes);
  return flipped;
}

void AppendBytes(void* context, void* data, int size) {
  auto* buffer = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  buffer->insert(buffer->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> Texture::EncodePng() const {
  std::vector<std::uint8_t> out;
  if (Empty()) return out;
  const std::vector<std::uint8_t> rows = TopFirstRows(StraightPixels(), width_, height_);
  if (!stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, rows.data(), width_ * 4)) out.clear();
  return out;
}

std::vector<std::uint8_t> Texture::EncodeJpeg(int quality) const {
  std::vector<std::uint8_t> out;
  if (Empty()) return out;
  const std::vector<std::uint8_t> rows = TopFirstRows(StraightPixels(), width_, height_);
  if (!stbi_write_jpg_to_func(AppendBytes, &out, width_, height_, 4, rows.data(), quality)) out.clear();
  return out;
}

bool Texture::SavePng(const std::string& path) const {
  const std::vector<std::uint8_t> png = EncodePng();
  // Checked before the file is opened, so a failed encode does not truncate an existing file.
  if (png.empty()) {
    Log::Error("Texture: cannot encode " + path + (Empty() ? " (empty image)" : ""));
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Flushing brings out buffered write errors; a file that could not be opened also ends up here.
  if (!file.flush()) {
    Log::Error("Texture: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace engine

// Assets are refused at their size: a file over its kind's limit is never read, and a picture
// whose image data inflates beyond what its declared size needs is stopped there.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Texture.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AssetLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "scrapbeat-assets-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    Resources::SetRoot(root.string());
    Log::Echo(false);
  }
  void TearDown() override {
    Log::Echo(true);
    Resources::SetRoot("assets");
    fs::remove_all(root);
  }
  void Write(const std::string& name, std::size_t bytes) {
    std::ofstream(root / name, std::ios::binary) << std::string(bytes, 'a');
  }
  fs::path root;
};

TEST_F(AssetLimitsTest, ATextAssetOverItsLimitIsRefusedUnread) {
  Write("at.txt", Resources::MAX_TEXT_BYTES);
  Write("over.txt", Resources::MAX_TEXT_BYTES + 1);
  // A gigabyte that takes no room: reading it would cost the gigabyte.
  { std::ofstream(root / "huge.json"); }
  fs::resize_file(root / "huge.json", std::uintmax_t{1} << 30);

  auto at = Resources::Load<TextAsset>("at");
  ASSERT_TRUE(at);
  EXPECT_EQ(at->text.size(), Resources::MAX_TEXT_BYTES);
  for (const char* name : {"over", "huge"}) {
    LogCapture log;
    EXPECT_FALSE(Resources::Load<TextAsset>(name)) << name;
    EXPECT_TRUE(log.Contains("bytes this kind of asset may have")) << name;
  }
}

// A zlib stream of `bytes` zero bytes: a literal, then as many longest copies of it as fit (13 bits
// for 258 bytes, fixed codes), then literals for the rest.
std::vector<std::uint8_t> Zeros(std::uint64_t bytes) {
  std::vector<std::uint8_t> out = {0x78, 0x01};
  std::uint32_t acc = 0;
  int used = 0;
  auto bit = [&](std::uint32_t value) {
    acc |= (value & 1u) << used;
    if (++used == 8) {
      out.push_back(static_cast<std::uint8_t>(acc));
      acc = 0;
      used = 0;
    }
  };
  auto code = [&](std::uint32_t value, int bits) {  // Huffman codes go most significant bit first
    for (int i = bits - 1; i >= 0; --i) bit(value >> i);
  };
  bit(1);  // the last block
  bit(1);  // fixed codes (01, least significant bit first)
  bit(0);
  code(0x30, 8);  // literal 0
  std::uint64_t left = bytes - 1;
  for (; left >= 258; left -= 258) {
    code(0xC5, 8);  // length 258
    code(0, 5);     // distance 1
  }
  for (; left > 0; --left) code(0x30, 8);
  code(0, 7);  // end of block
  if (used > 0) out.push_back(static_cast<std::uint8_t>(acc));
  const std::uint32_t a = 1, b = static_cast<std::uint32_t>(bytes % 65521);
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(((b << 16 | a) >> shift) & 0xFF));
  return out;
}

std::vector<std::uint8_t> Png(int width, int height, bool interlaced, std::uint64_t inflatedBytes) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<std::uint8_t>(data.size() >> shift));
    png.insert(png.end(), body.begin(), body.end());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : body) {
      crc ^= byte;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<std::uint8_t>(crc >> shift));
  };
  std::vector<std::uint8_t> header;
  for (int value : {width, height})
    for (int shift : {24, 16, 8, 0}) header.push_back(static_cast<std::uint8_t>(value >> shift));
  header.insert(header.end(), {8, 6, 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
  chunk("IHDR", header);
  chunk("IDAT", Zeros(inflatedBytes));
  chunk("IEND", {});
  return png;
}

TEST_F(AssetLimitsTest, ImageDataIsInflatedOnlyAsFarAsTheDeclaredSizeNeeds) {
  // 64 x 64 RGBA: 64 rows of a filter byte and 256 bytes; interlaced, the seven passes need 16,504.
  const struct {
    const char* name;
    bool interlaced;
    std::uint64_t inflated;
    bool loads;
  } cases[] = {
      {"exactly what it needs", false, 64 * 257, true},
      {"interlaced, exactly what it needs", true, 16504, true},
      {"a bomb of 256 MiB", false, std::uint64_t{256} << 20, false},
      {"an interlaced bomb", true, std::uint64_t{64} << 20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> png = Png(64, 64, c.interlaced, c.inflated);
    LogCapture log;
    Texture texture;
    EXPECT_EQ(texture.LoadPngFromMemory(png, c.name), c.loads);
    EXPECT_EQ(texture.Width(), c.loads ? 64 : 0);
    EXPECT_EQ(log.Contains("inflates to more than"), !c.loads);
  }
}

}  // namespace
}  // namespace engine

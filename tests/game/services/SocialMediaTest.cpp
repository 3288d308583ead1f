/*
 * Checks that sharing hands the built-in picture to the Android plugin, and that this picture is
 * the JPEG it should be. The first test follows one click through the plugin's recorded calls to
 * the file saved on disk. The second compares the picture's embedded forms with the source file,
 * then decodes it to check size, colour and encoding.
 */
#include "game/services/SocialMedia.hpp"

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "ServicesFixture.hpp"
#include "engine/platform/AndroidPlugin.hpp"
#include "game/services/SharePicture.hpp"

namespace servicestest {
namespace {

class SocialMediaTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // The plugin's call record is static, so calls from an earlier test would otherwise be counted
    // here.
    engine::AndroidPlugin::ClearCalls();
  }
  void TearDown() override {
    engine::AndroidPlugin::ClearCalls();
    ServicesFixture::TearDown();
  }
};

TEST_F(SocialMediaTest, ClickedSharesTheBuiltInPictureThroughThePlugin) {
  game::SocialMedia media;
  media.Clicked();
  const auto& calls = engine::AndroidPlugin::Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "Init");
  EXPECT_EQ(calls[0].params["class"], "com.zq.kvx.sdk.KVX_SDK");
  EXPECT_EQ(calls[1].name, "ShareMe");
  EXPECT_EQ(calls[1].params["message"], "");
  // The record holds the length of the text, not the text; the content is checked through the
  // saved file below.
  EXPECT_EQ(calls[1].params["pictureBase64Length"], game::SharePicture::Base64().size());

  std::filesystem::path saved = calls[1].params["file"].get<std::string>();
  EXPECT_EQ(saved.parent_path(), std::filesystem::path(engine::Application::DataPath()) / "shared");
  std::ifstream in(saved, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The decoder returns an optional, and an empty one equals no string, so text that fails to
  // decode fails here too.
  EXPECT_EQ(bytes, engine::AndroidPlugin::DecodeBase64(game::SharePicture::Base64()));
}

TEST_F(SocialMediaTest, TheBuiltInPictureIsA512SquareBaselineJpeg) {
  auto bytes = engine::AndroidPlugin::DecodeBase64(game::SharePicture::Base64());
  ASSERT_TRUE(bytes);
  // The text is the committed file, byte for byte.
  std::ifstream file(SCRAPBEAT_SOURCE_DIR "/game/services/SharePicture.jpg", std::ios::binary);
  EXPECT_EQ(*bytes, std::string(std::istreambuf_iterator<char>(file), {}));
  auto jpeg = game::SharePicture::Jpeg();
  EXPECT_EQ(*bytes, std::string(jpeg.begin(), jpeg.end()));
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
  int width = 0, height = 0, channels = 0;
  // The final 3 asks for three bytes per pixel in the buffer, while channels receives the count in
  // the file itself, so the later check on it still says something.
  stbi_uc* pixels =
      stbi_load_from_memory(data, static_cast<int>(bytes->size()), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
  EXPECT_EQ(width, game::SharePicture::WIDTH);
  EXPECT_EQ(height, game::SharePicture::HEIGHT);
  EXPECT_EQ(channels, 3);
  // Not one flat colour: the page is lighter than the cloth around it.
  auto luma = [&](int x, int y) {
    // Rows follow each other without padding, three bytes per pixel. At a width of 512, (300, 455)
    // starts at byte (455 * 512 + 300) * 3 = 699780.
    const stbi_uc* p = pixels + (y * width + x) * 3;
    return p[0] + p[1] + p[2];
  };
  EXPECT_GT(luma(300, 455), luma(10, 500));
  stbi_image_free(pixels);

  // Baseline: a start-of-frame 0 marker and no progressive (2) or extended (1) one.
  auto has = [&](unsigned char marker) {
    // The braces build a two-character string, FF and the marker. Within JPEG scan data an FF is
    // followed by 00 or a restart marker, so compressed pixels cannot pass for a frame header.
    return bytes->find(std::string{'\xFF', static_cast<char>(marker)}) != std::string::npos;
  };
  EXPECT_TRUE(has(0xC0));
  EXPECT_FALSE(has(0xC1));
  EXPECT_FALSE(has(0xC2));
}

}  // namespace
}  // namespace servicestest

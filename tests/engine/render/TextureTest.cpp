#include <gtest/gtest.h>

#include "RenderTestSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture.hpp"

namespace engine {
namespace {

TEST(Texture, ByteValuesReadBackAsExactFloats) {
  Texture t(2, 1);
  t.SetPixel(0, 0, {1.0f, 0.99f, 0.0f, 1.0f});
  t.SetPixel32(1, 0, {128, 1, 254, 0});
  EXPECT_EQ(t.GetPixel(0, 0).r, 1.0f);
  EXPECT_EQ(t.GetPixel32(0, 0), (Color32{255, 252, 0, 255}));
  EXPECT_NE(t.GetPixel(0, 0).g, 1.0f);
  EXPECT_EQ(t.GetPixel(1, 0).r, 128.0f / 255.0f);
  // Reads clamp to the edge, writes outside are dropped.
  EXPECT_EQ(t.GetPixel32(-5, 9), t.GetPixel32(0, 0));
  t.SetPixel32(2, 0, {9, 9, 9, 9});
  EXPECT_EQ(t.GetPixel32(1, 0), (Color32{128, 1, 254, 0}));
}

TEST(Texture, PngRoundTripKeepsPixelsAndBottomLeftOrigin) {
  Texture t(3, 2);
  t.SetPixel32(0, 0, {255, 0, 0, 255});  // bottom-left
  t.SetPixel32(2, 1, {0, 0, 255, 128});  // top-right
  t.SetPixel32(1, 1, {10, 20, 30, 0});
  const std::vector<std::uint8_t> png = t.EncodePng();
  ASSERT_FALSE(png.empty());
  Texture back;
  ASSERT_TRUE(back.LoadPngFromMemory(png));
  ASSERT_EQ(back.Width(), 3);
  ASSERT_EQ(back.Height(), 2);
  // A loaded texture keeps only its premultiplied texels: a fully transparent texel has no colour.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const Color32 expected = t.GetPixel32(x, y).a == 0 ? Color32{} : t.GetPixel32(x, y);
      EXPECT_EQ(back.GetPixel32(x, y), expected) << x << "," << y;
    }
}

TEST(Texture, FailedLoadsAreLoggedAndLeaveTheTextureAlone) {
  Texture t(1, 1, {1, 2, 3, 255});
  LogCapture capture;
  const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(t.LoadPngFromMemory(junk, "junk.png"));
  EXPECT_FALSE(t.LoadPng("/nonexistent/picture.png"));
  EXPECT_TRUE(capture.Contains("junk.png"));
  EXPECT_TRUE(capture.Contains("/nonexistent/picture.png"));
  EXPECT_EQ(t.GetPixel32(0, 0), (Color32{1, 2, 3, 255}));
}

TEST(Texture, ImagesBeyondTheSizeLimitAreRefusedBeforeDecoding) {
  struct Case {
    int width, height;
    bool loads;
  };
  const Case cases[] = {
      {Texture::MAX_DECODED_SIDE, 1, true},
      {Texture::MAX_DECODED_SIDE + 1, 1, false},
      {1, Texture::MAX_DECODED_SIDE + 1, false},
      {Texture::MAX_DECODED_SIDE, Texture::MAX_DECODED_SIDE / 4 + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::vector<std::uint8_t> png = Texture(c.width, c.height).EncodePng();
    Texture t(1, 1, {1, 2, 3, 4});
    LogCapture capture;
    EXPECT_EQ(t.LoadPngFromMemory(png, "big.png"), c.loads);
    EXPECT_EQ(capture.Contains("big.png declares"), !c.loads);
    EXPECT_EQ(t.Width(), c.loads ? c.width : 1);
  }
}

TEST(Texture, AChunkClaimingMoreBytesThanTheFileHoldsIsRefused) {
  std::vector<std::uint8_t> png = Texture(4, 4, {1, 2, 3, 255}).EncodePng();
  Texture t;
  ASSERT_TRUE(t.LoadPngFromMemory(png, "good.png"));
  // The image data chunk (after the 8-byte signature and the 25-byte header chunk) claims 2 GiB.
  ASSERT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
  png[33] = 0x7F;
  png[34] = png[35] = png[36] = 0xFF;
  LogCapture capture;
  EXPECT_FALSE(t.LoadPngFromMemory(png, "claims.png"));
  EXPECT_TRUE(capture.Contains("claims.png has a chunk that runs past the end of the file"));
  png.resize(40);  // cut inside a chunk's own fields
  EXPECT_FALSE(t.LoadPngFromMemory(png, "cut.png"));
  EXPECT_TRUE(capture.Contains("cut.png has a chunk"));
  png = Texture(4, 4).EncodePng();
  png.resize(45);  // an empty image data chunk and its checksum
  png[33] = png[34] = png[35] = png[36] = 0;
  EXPECT_FALSE(t.LoadPngFromMemory(png, "empty.png"));
  EXPECT_TRUE(capture.Contains("empty.png has a chunk"));
}

TEST(Texture, OneCompactCopyIsPremultipliedPaddedAndFollowsApply) {
  Texture t(2, 2, {200, 100, 50, 255});
  EXPECT_FALSE(t.Editing());
  t.SetPixel32(1, 1, {255, 255, 255, 128});
  EXPECT_TRUE(t.Editing());
  const std::uint64_t version = t.Version();
  const auto texel = [&](int x, int y) { return t.SampleTexels()[y * t.SampleStride() + x]; };
  // Before Apply the sampled texels still hold the old pixel; padded (2, 2) is texel (1, 1).
  EXPECT_EQ(texel(2, 2), PremultiplyPacked({200, 100, 50, 255}));
  t.Apply();
  EXPECT_GT(t.Version(), version);
  EXPECT_FALSE(t.Editing());
  EXPECT_EQ(texel(2, 2), 0x80808080u);
  // The border repeats the edge on every side.
  EXPECT_EQ(texel(3, 3), texel(2, 2));
  EXPECT_EQ(texel(3, 0), texel(2, 1));
  EXPECT_EQ(texel(0, 0), PremultiplyPacked({200, 100, 50, 255}));
  // Reads and new edits start from the texels: opaque and white-at-any-alpha come back exactly.
  EXPECT_EQ(t.GetPixel32(1, 1), (Color32{255, 255, 255, 128}));
  t.SetPixel32(0, 0, {1, 2, 3, 255});
  EXPECT_EQ(t.GetPixel32(1, 1), (Color32{255, 255, 255, 128}));
  EXPECT_EQ(t.GetPixel32(1, 0), (Color32{200, 100, 50, 255}));
  t.Apply();
  EXPECT_EQ(texel(1, 1), PremultiplyPacked({1, 2, 3, 255}));
}

TEST(Texture, ApplyMeasuresTheVisibleTexelsOfEachRow) {
  Texture t(6, 3, {9, 9, 9, 0});
  t.SetPixel32(1, 0, {0, 0, 0, 1});
  t.SetPixel32(4, 0, {0, 0, 0, 255});
  t.SetPixel32(5, 2, {0, 0, 0, 7});
  t.Apply();
  EXPECT_EQ(t.VisibleSpan(0).first, 1);
  EXPECT_EQ(t.VisibleSpan(0).last, 4);
  EXPECT_LT(t.VisibleSpan(1).last, t.VisibleSpan(1).first);
  EXPECT_EQ(t.VisibleSpan(2).first, 5);
  EXPECT_EQ(t.VisibleSpan(2).last, 5);
  // One band of rows here: columns 1..5 are visible, so the renderer gets the bands to check.
  ASSERT_NE(t.VisibleBands(), nullptr);
  EXPECT_EQ(t.VisibleBands()[0], 1);
  EXPECT_EQ(t.VisibleBands()[1], 5);
  // Visible from edge to edge in every band (even at the faintest alpha): nothing to check.
  for (int y = 0; y < 3; ++y) t.SetPixel32(0, y, {0, 0, 0, 1});
  t.Apply();
  EXPECT_EQ(t.VisibleBands(), nullptr);
}

TEST(Texture, PremultiplyRoundTripsOpaqueAndNearlyRoundTripsTranslucent) {
  for (Color32 c : {Color32{255, 255, 255, 255}, Color32{12, 200, 99, 255}, Color32{0, 0, 0, 0}})
    EXPECT_EQ(UnpremultiplyPacked(PremultiplyPacked(c)), c);
  const Color32 back = UnpremultiplyPacked(PremultiplyPacked({200, 100, 50, 100}));
  EXPECT_NEAR(back.r, 200, 2);
  EXPECT_NEAR(back.g, 100, 2);
  EXPECT_NEAR(back.b, 50, 3);
  EXPECT_EQ(back.a, 100);
}

TEST(RenderTexture, ReadBacksAreStraightAndTransparentOutside) {
  RenderTexture target(4, 3);
  target.Clear({1.0f, 0.5f, 0.0f, 1.0f});
  target.Row(2)[3] = PremultiplyPacked({100, 50, 200, 128});
  const std::vector<Color> pixels = target.ReadPixelsFloat({2, 1, 3, 2});
  ASSERT_EQ(pixels.size(), 6u);
  EXPECT_EQ(pixels[0].r, 1.0f);
  EXPECT_EQ(pixels[0].a, 1.0f);
  EXPECT_NEAR(pixels[4].b, 200.0f / 255.0f, 0.01f);  // (3, 2)
  EXPECT_EQ(pixels[5].a, 0.0f);                      // (4, 2) is outside
  const Texture copy = target.ReadTexture({3, 2, 2, 2});
  EXPECT_EQ(copy.Width(), 2);
  EXPECT_EQ(copy.GetPixel32(0, 0).a, 128);
  EXPECT_EQ(copy.GetPixel32(1, 1), (Color32{}));
}

}  // namespace
}  // namespace engine

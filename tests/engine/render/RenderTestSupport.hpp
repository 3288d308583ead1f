#pragma once
// Small fixtures shared by the renderer tests.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/ext/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/Color.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture.hpp"

namespace engine::test {

inline std::string SourcePath(const std::string& relative) {
  return std::string(SCRAPBEAT_SOURCE_DIR) + "/" + relative;
}

// A w x h texture of one colour.
inline std::shared_ptr<Texture> Flat(int w, int h, Color32 c) {
  return std::make_shared<Texture>(w, h, c);
}

// Four coloured quadrants (red bottom-left, green bottom-right, blue top-left, yellow top-right) with
// a white cross through the middle: easy to read orientation and filtering from.
inline std::shared_ptr<Texture> Quadrants(int size) {
  auto t = std::make_shared<Texture>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool right = x >= size / 2, top = y >= size / 2;
      Color32 c = !top ? (right ? Color32{40, 200, 60, 255} : Color32{220, 40, 40, 255})
                       : (right ? Color32{240, 210, 40, 255} : Color32{40, 80, 220, 255});
      if (std::abs(2 * x + 1 - size) <= 2 || std::abs(2 * y + 1 - size) <= 2) c = {255, 255, 255, 255};
      t->SetPixel32(x, y, c);
    }
  t->Apply();
  return t;
}

inline glm::mat4 Placement(glm::vec3 position, float rollDegrees = 0.0f, glm::vec3 scale = glm::vec3(1.0f)) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(rollDegrees), glm::vec3(0.0f, 0.0f, 1.0f));
  return glm::scale(m, scale);
}

// Compares an image with tests/engine/render/golden/<name>.png: at most 0.5% of the pixels may
// differ by more than 2 in some channel. SCRAPBEAT_UPDATE_GOLDEN=1 rewrites the reference instead.
inline void ExpectMatchesGolden(const Texture& image, const std::string& name) {
  const std::string path = SourcePath("tests/engine/render/golden/" + name + ".png");
  const char* update = std::getenv("SCRAPBEAT_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(image.SavePng(path));
    return;
  }
  Texture golden;
  ASSERT_TRUE(golden.LoadPng(path)) << path << " is missing; run the tests with SCRAPBEAT_UPDATE_GOLDEN=1";
  ASSERT_EQ(golden.Width(), image.Width());
  ASSERT_EQ(golden.Height(), image.Height());
  int differing = 0, worst = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const Color32 a = image.GetPixel32(x, y), b = golden.GetPixel32(x, y);
      const int d =
          std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      worst = std::max(worst, d);
      if (d > 2) ++differing;
    }
  const int allowed = image.Width() * image.Height() / 200;
  if (differing > allowed) image.SavePng(name + ".actual.png");
  EXPECT_LE(differing, allowed) << name << ": " << differing << " pixels differ (worst by " << worst
                                << "); the image was written to " << name << ".actual.png";
}

}  // namespace engine::test

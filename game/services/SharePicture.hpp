#pragma once
// The picture the game shares: a 512 x 512 baseline JPEG of our own artwork, kept as base64 text
// in SharePicture.cpp, which tools/sharepic/build.sh generates.
#include <string>

namespace game {

class SharePicture {
 public:
  static constexpr int WIDTH = 512;
  static constexpr int HEIGHT = 512;

  // The JPEG file as base64 text (standard alphabet, padded, one line).
  static const std::string& Base64();
};

}  // namespace game

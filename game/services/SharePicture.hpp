#pragma once
// The picture the game shares: a 512 x 512 baseline JPEG of our own artwork. The file,
// SharePicture.jpg beside this header, is made by tools/sharepic/build.sh and built into the
// program as bytes (cmake/Embed.cmake).
#include <span>
#include <string>

namespace game {

class SharePicture {
 public:
  static constexpr int WIDTH = 512;
  static constexpr int HEIGHT = 512;

  // The JPEG file's bytes.
  static std::span<const unsigned char> Jpeg();
  // The JPEG file as base64 text (standard alphabet, padded, one line).
  static const std::string& Base64();
};

}  // namespace game

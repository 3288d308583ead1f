/*
 * Gives access to the embedded picture as raw bytes and as base64 text, which is encoded from
 * those bytes on the first call and kept for the rest of the run.
 */
#include "game/services/SharePicture.hpp"

#include <cstddef>

namespace game::embedded {
// Defined by the source that cmake/Embed.cmake writes from SharePicture.jpg.
extern const unsigned char SHARE_PICTURE[];
extern const std::size_t SHARE_PICTURE_SIZE;
}  // namespace game::embedded

namespace game {

std::span<const unsigned char> SharePicture::Jpeg() {
  return {embedded::SHARE_PICTURE, embedded::SHARE_PICTURE_SIZE};
}

const std::string& SharePicture::Base64() {
  static const std::string text = [] {
    static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto bytes = Jpeg();
    std::string out;
    // Four characters for every three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
      std::size_t left = bytes.size() - i;
      unsigned group = static_cast<unsigned>(bytes[i]) << 16;
      if (left > 1) group |= static_cast<unsigned>(bytes[i + 1]) << 8;
      if (left > 2) group |= bytes[i + 2];
      out += DIGITS[(group >> 18) & 63];
      out += DIGITS[(group >> 12) & 63];
      // One byte left gives two digits and "==", two bytes give three digits and "=".
      out += left > 1 ? DIGITS[(group >> 6) & 63] : '=';
      out += left > 2 ? DIGITS[group & 63] : '=';
    }
    return out;
  }();
  return text;
}

}  // namespace game

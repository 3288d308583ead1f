/*
 * Builds the query in text_ one pair per Add call, in call order and with repeated keys kept;
 * Encode escapes both halves of a pair.
 */
#include "engine/platform/UrlQuery.hpp"

namespace engine {

UrlQuery& UrlQuery::Add(std::string_view key, std::string_view value) {
  text_ += text_.empty() ? '?' : '&';
  text_ += Encode(key);
  text_ += '=';
  text_ += Encode(value);
  return *this;
}

std::string UrlQuery::Encode(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and byte >> 4 would index outside
    // HEX.
    auto byte = static_cast<unsigned char>(c);
    bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                      (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                      byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += HEX[byte >> 4];
      out += HEX[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace engine

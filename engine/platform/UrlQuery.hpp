#pragma once
// The query part of an address, built from keys and values that may hold any bytes: each is
// percent-encoded (everything but letters, digits and "-._~"), so a value can never add a key,
// end the query or start a fragment.
#include <string>
#include <string_view>

namespace engine {

class UrlQuery {
 public:
  UrlQuery& Add(std::string_view key, std::string_view value);
  // "?key=value&key=value", or empty when nothing was added.
  const std::string& Text() const { return text_; }

  static std::string Encode(std::string_view text);

 private:
  std::string text_;
};

}  // namespace engine

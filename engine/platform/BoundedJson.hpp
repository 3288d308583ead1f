#pragma once
// Parsing of outside JSON (stored files, server replies) within fixed limits, so that hostile or
// damaged input is rejected instead of exhausting memory.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class BoundedJson {
 public:
  struct Limits {
    std::size_t maxBytes = 256 * 1024;
    int maxDepth = 64;                  // a top-level object or array is depth 1
    std::size_t maxString = 64 * 1024;  // bytes of one decoded string or member name
  };

  // The parsed document, or nullopt with `error` saying which limit or syntax rule was broken.
  static std::optional<nlohmann::ordered_json> Parse(std::string_view text, const Limits& limits,
                                                     std::string& error);
};

}  // namespace engine

#pragma once
// JSON for outside input: parsed with limits so that no stored or received text can exhaust
// memory or the stack.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

struct JsonLimits {
  std::size_t maxBytes = 256 * 1024;
  int maxDepth = 64;
  std::size_t maxString = 64 * 1024;
};

// The parsed value, or nothing with a reason in `error`.
std::optional<Json> ParseJson(std::string_view text, std::string& error, const JsonLimits& limits = {});

}  // namespace engine

/*
 * Parses JSON within limits: size and NUL bytes are checked first, then a parser callback watches
 * depth and string length, and a refusal comes back as nullopt with its reason in `error`.
 */
#include "engine/assets/Json.hpp"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string& error, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes) {
    error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
    return std::nullopt;
  }
  // The parser takes a NUL byte for the end of the text and would drop whatever follows it.
  if (auto nul = text.find('\0'); nul != std::string_view::npos) {
    error = "a NUL byte at offset " + std::to_string(nul) + ": not JSON text";
    return std::nullopt;
  }
  std::string violation;
  auto check = [&](int depth, Json::parse_event_t event, Json& parsed) {
    // Returning false only discards a value and parsing goes on, so later calls refuse at once and
    // the first violation stays the reported one.
    if (!violation.empty()) return false;
    if (depth > limits.maxDepth) {
      violation = "nested deeper than " + std::to_string(limits.maxDepth);
      return false;
    }
    if ((event == Json::parse_event_t::value || event == Json::parse_event_t::key) && parsed.is_string() &&
        parsed.get_ref<const std::string&>().size() > limits.maxString) {
      violation = "a string longer than " + std::to_string(limits.maxString) + " bytes";
      return false;
    }
    return true;
  };
  try {
    Json value = Json::parse(text.begin(), text.end(), check, true, false);
    // A parse with discarded values can still finish without throwing, so a recorded violation has
    // to reject the result here.
    if (!violation.empty()) {
      error = violation;
      return std::nullopt;
    }
    return value;
  } catch (const Json::exception& e) {
    error = violation.empty() ? e.what() : violation;
    return std::nullopt;
  }
}

}  // namespace engine

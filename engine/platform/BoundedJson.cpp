#include "engine/platform/BoundedJson.hpp"

#include <stdexcept>

namespace engine {
namespace {

// Thrown from the parse callback to stop at the first broken limit.
struct LimitBroken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

std::optional<nlohmann::ordered_json> BoundedJson::Parse(std::string_view text, const Limits& limits,
                                                         std::string& error) {
  using Json = nlohmann::ordered_json;
  if (text.size() > limits.maxBytes) {
    error = std::to_string(text.size()) + " bytes, above the limit of " + std::to_string(limits.maxBytes);
    return std::nullopt;
  }
  // The parser takes a NUL byte for the end of the text and would drop whatever follows it; no JSON
  // text holds one (inside a string it must be escaped).
  if (auto nul = text.find('\0'); nul != std::string_view::npos) {
    error = "a NUL byte at offset " + std::to_string(nul) + ": not JSON text";
    return std::nullopt;
  }
  int depth = 0;
  auto check = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        if (++depth > limits.maxDepth)
          throw LimitBroken("nesting deeper than " + std::to_string(limits.maxDepth));
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        --depth;
        break;
      case Json::parse_event_t::key:
      case Json::parse_event_t::value:
        if (parsed.is_string() && parsed.get_ref<const std::string&>().size() > limits.maxString)
          throw LimitBroken("a string longer than " + std::to_string(limits.maxString) + " bytes");
        break;
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), check);
  } catch (const LimitBroken& broken) {
    error = broken.what();
  } catch (const Json::exception& invalid) {
    error = invalid.what();
  }
  return std::nullopt;
}

}  // namespace engine

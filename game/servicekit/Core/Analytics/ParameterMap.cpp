/*
 * Stores event parameters in a vector that is scanned linearly, which keeps the order of first
 * setting and needs no index.
 */
#include "game/servicekit/Core/Analytics/ParameterMap.hpp"

namespace Velimoro::PylonKit::Core::Analytics {

ParameterMap::ParameterMap(std::initializer_list<Entry> entries) {
  // Going through Set keeps keys unique: {"a", 1}, {"b", 2}, {"a", 3} gives a = 3, then b = 2.
  for (const auto& [key, value] : entries) Set(key, value);
}

void ParameterMap::Set(std::string_view key, ParameterValue value) {
  for (auto& entry : entries_)
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  entries_.emplace_back(std::string(key), std::move(value));
}

const ParameterValue* ParameterMap::Find(std::string_view key) const {
  for (const auto& entry : entries_)
    if (entry.first == key) return &entry.second;
  // A non-null result points into the vector, so a later Set that appends a key can invalidate it.
  return nullptr;
}

std::string ParameterMap::Text(const ParameterValue& value) {
  if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
  if (const std::string* text = std::get_if<std::string>(&value)) return *text;
  return {};
}

ParameterValue ParameterMap::Of(const std::optional<std::string>& text) {
  if (text) return *text;
  return std::monostate{};
}

}  // namespace Velimoro::PylonKit::Core::Analytics

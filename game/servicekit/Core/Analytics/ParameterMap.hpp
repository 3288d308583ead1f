#pragma once
// The parameters of an analytics event: string keys to values (none, an integer or a string), in
// the order the keys were first set.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Velimoro::PylonKit::Core::Analytics {

using ParameterValue = std::variant<std::monostate, int, std::string>;

class ParameterMap {
 public:
  using Entry = std::pair<std::string, ParameterValue>;

  ParameterMap() = default;
  ParameterMap(std::initializer_list<Entry> entries);

  // Replaces the value of a present key in its place, else appends the key.
  void Set(std::string_view key, ParameterValue value);
  const ParameterValue* Find(std::string_view key) const;

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  friend bool operator==(const ParameterMap&, const ParameterMap&) = default;

  // Integers in decimal, strings as they are, none as the empty text.
  static std::string Text(const ParameterValue& value);
  // A text that may be none.
  static ParameterValue Of(const std::optional<std::string>& text);

 private:
  std::vector<Entry> entries_;
};

}  // namespace Velimoro::PylonKit::Core::Analytics

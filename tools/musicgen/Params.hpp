#pragma once
// The numeric settings of one sound, as written in a recipe ("params": {"decay": 0.3}); a sound
// reads each setting with its own default.
#include <map>
#include <string>

namespace musicgen {

class Params {
 public:
  Params() = default;
  explicit Params(std::map<std::string, double> values) : values_(std::move(values)) {}

  double Get(const std::string& key, double fallback) const;
  const std::map<std::string, double>& Values() const { return values_; }

 private:
  std::map<std::string, double> values_;
};

}  // namespace musicgen

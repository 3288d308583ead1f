/*
 * Looks up a numeric setting and returns the caller's fallback when it is absent.
 */
#include "tools/musicgen/Params.hpp"

namespace musicgen {

double Params::Get(const std::string& key, double fallback) const {
  const auto found = values_.find(key);
  return found == values_.end() ? fallback : found->second;
}

}  // namespace musicgen

/*
 * Keeps SDK calls in order in memory and, when a journal path is set, appends each one to that
 * file as a line of JSON. The memory copy is made first, so a journal failure loses nothing from
 * Calls or ToJson.
 */
#include "engine/platform/sdk/SdkCallLog.hpp"

#include <fstream>

#include "engine/core/Log.hpp"

namespace engine {

SdkCallLog::SdkCallLog(std::string sdk, std::filesystem::path journal)
    : sdk_(std::move(sdk)), journal_(std::move(journal)) {}

void SdkCallLog::Record(std::string name, nlohmann::ordered_json params) {
  calls_.push_back({std::move(name), std::move(params)});
  if (journal_.empty() || journalFailed_) return;
  nlohmann::ordered_json line{{"sdk", sdk_}, {"name", calls_.back().name}, {"params", calls_.back().params}};
  // The error code is not examined: a directory that could not be created makes the open below
  // fail, which the flush check catches.
  std::error_code ec;
  if (journal_.has_parent_path()) std::filesystem::create_directories(journal_.parent_path(), ec);
  std::ofstream out(journal_, std::ios::app | std::ios::binary);
  out << line.dump() << '\n';
  if (!out.flush()) {
    journalFailed_ = true;
    Log::Warning("The " + sdk_ + " stand-in cannot append to " + journal_.string() +
                 "; its calls are kept in memory only");
  }
}

nlohmann::ordered_json SdkCallLog::ToJson() const {
  auto out = nlohmann::ordered_json::array();
  for (const auto& call : calls_) out.push_back({{"name", call.name}, {"params", call.params}});
  return out;
}

}  // namespace engine

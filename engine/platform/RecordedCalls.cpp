/*
 * Puts each call in a bounded in-memory queue and, when a journal path was given, appends it to
 * that file as one JSON line. The file is opened, flushed and closed for each call; the first
 * failure ends journal writing while the queue carries on.
 */
#include "engine/platform/RecordedCalls.hpp"

#include <fstream>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace engine {

RecordedCalls::RecordedCalls(std::string standIn, std::filesystem::path journal)
    : standIn_(std::move(standIn)), journal_(std::move(journal)) {}

std::filesystem::path RecordedCalls::DataJournal() {
  return std::filesystem::path(Application::DataPath()) / "events.jsonl";
}

void RecordedCalls::Record(std::string name, nlohmann::ordered_json params) {
  // Dropping the oldest entry before adding keeps the queue at 4096 or fewer.
  if (calls_.size() >= MAX_KEPT) calls_.pop_front();
  calls_.push_back({std::move(name), std::move(params)});
  if (journal_.empty() || journalFailed_) return;
  // Reads from the queue because name and params have already been moved into it.
  nlohmann::ordered_json line{
      {"sdk", standIn_}, {"name", calls_.back().name}, {"params", calls_.back().params}};
  // The folder error is not examined here: without the folder the stream fails to open, and the
  // flush test below reports it.
  std::error_code ec;
  if (journal_.has_parent_path()) std::filesystem::create_directories(journal_.parent_path(), ec);
  std::ofstream out(journal_, std::ios::app | std::ios::binary);
  out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  if (!out.flush()) {
    journalFailed_ = true;
    Log::Warning("The " + standIn_ + " stand-in cannot append to " + journal_.string() +
                 "; its calls are kept in memory only");
  }
}

nlohmann::ordered_json RecordedCalls::ToJson() const {
  auto out = nlohmann::ordered_json::array();
  for (const auto& call : calls_) out.push_back({{"name", call.name}, {"params", call.params}});
  return out;
}

}  // namespace engine

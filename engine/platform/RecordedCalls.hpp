#pragma once
// What a platform stand-in was asked to do: every call with its parameters, kept in memory for tests
// and the state dump (the most recent MAX_KEPT), and optionally appended to a journal file, one
// JSON object a line.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct RecordedCall {
  std::string name;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
};

class RecordedCalls {
 public:
  static constexpr std::size_t MAX_KEPT = 4096;

  // `standIn` names the stand-in in journal lines; an empty `journal` keeps the calls in memory only.
  explicit RecordedCalls(std::string standIn, std::filesystem::path journal = {});

  void Record(std::string name, nlohmann::ordered_json params = nlohmann::ordered_json::object());
  const std::deque<RecordedCall>& Calls() const { return calls_; }
  // [{"name": ..., "params": {...}}, ...] in call order.
  nlohmann::ordered_json ToJson() const;
  void Clear() { calls_.clear(); }

  // events.jsonl in the application's data directory, the journal of the analytics stand-ins.
  static std::filesystem::path DataJournal();

 private:
  std::string standIn_;
  std::filesystem::path journal_;
  std::deque<RecordedCall> calls_;
  bool journalFailed_ = false;  // reported once, then the journal is left alone
};

}  // namespace engine

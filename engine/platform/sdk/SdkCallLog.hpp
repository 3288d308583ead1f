#pragma once
// What a platform SDK stand-in was asked to do: every call with its parameters, kept in memory for
// tests and the state dump, and optionally appended to a journal file (one JSON object a line).
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct SdkCall {
  std::string name;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
};

class SdkCallLog {
 public:
  // `sdk` names the stand-in in journal lines; an empty `journal` keeps the calls in memory only.
  explicit SdkCallLog(std::string sdk, std::filesystem::path journal = {});

  void Record(std::string name, nlohmann::ordered_json params = nlohmann::ordered_json::object());
  const std::vector<SdkCall>& Calls() const { return calls_; }
  // [{"name": ..., "params": {...}}, ...] in call order.
  nlohmann::ordered_json ToJson() const;
  const std::filesystem::path& Journal() const { return journal_; }

 private:
  std::string sdk_;
  std::filesystem::path journal_;
  std::vector<SdkCall> calls_;
  bool journalFailed_ = false;  // reported once, then the journal is left alone
};

}  // namespace engine

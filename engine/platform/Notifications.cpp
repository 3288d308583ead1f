/*
 * Keeps notification channels and two lists of posted notifications, scheduled and displayed, and
 * mirrors them in a JSON file. Sending appends to the scheduled list, and Update moves entries to
 * the displayed list once their time has come. Changes to this state are followed by a save of the
 * whole of it, and the constructor loads it back before its first Update. Loading checks every
 * entry by itself, so a damaged one is skipped while the rest survive. Calls are also recorded
 * separately from this state, and that record is not part of the file.
 */
#include "engine/platform/Notifications.hpp"

#include <algorithm>
#include <ctime>
#include <limits>
#include <optional>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/BoundedJson.hpp"
#include "engine/platform/DurableFile.hpp"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
using std::chrono::milliseconds;

const char* ImportanceName(NotificationImportance importance) {
  switch (importance) {
    case NotificationImportance::NONE:
      return "NONE";
    case NotificationImportance::LOW:
      return "LOW";
    case NotificationImportance::DEFAULT:
      return "DEFAULT";
    case NotificationImportance::HIGH:
      return "HIGH";
  }
  return "DEFAULT";
}

std::optional<NotificationImportance> ImportanceOf(const std::string& name) {
  // Searching through ImportanceName means that the names read back are exactly those written.
  for (auto importance : {NotificationImportance::NONE, NotificationImportance::LOW,
                          NotificationImportance::DEFAULT, NotificationImportance::HIGH})
    if (name == ImportanceName(importance)) return importance;
  return std::nullopt;
}

std::int64_t EpochMilliseconds(Notifications::TimePoint time) {
  return std::chrono::duration_cast<milliseconds>(time.time_since_epoch()).count();
}

Json ChannelJson(const NotificationChannel& channel) {
  return {{"id", channel.id},
          {"name", channel.name},
          {"importance", ImportanceName(channel.importance)},
          {"description", channel.description}};
}

// Used for both the call record and the saved file. PostedOf reads the time back from fireTimeMs
// alone, so fireTime is there just for people to read.
Json PostedJson(const PostedNotification& posted) {
  return {{"id", posted.id},
          {"channel", posted.channel},
          {"title", posted.notification.title},
          {"text", posted.notification.text},
          {"fireTime", Notifications::TimeText(posted.notification.fireTime)},
          {"fireTimeMs", EpochMilliseconds(posted.notification.fireTime)}};
}

bool IsText(const Json& object, const char* key) {
  return object.contains(key) && object[key].is_string();
}

std::optional<NotificationChannel> ChannelOf(const Json& j) {
  // The checks come first because operator[] on a const JSON object must not be given a missing
  // key, and get throws on a value of the wrong type.
  if (!j.is_object() || !IsText(j, "id") || !IsText(j, "name") || !IsText(j, "importance") ||
      !IsText(j, "description"))
    return std::nullopt;
  auto importance = ImportanceOf(j["importance"].get<std::string>());
  if (!importance) return std::nullopt;
  return NotificationChannel{j["id"].get<std::string>(), j["name"].get<std::string>(), *importance,
                             j["description"].get<std::string>()};
}

std::optional<PostedNotification> PostedOf(const Json& j) {
  if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer() || !IsText(j, "channel") ||
      !IsText(j, "title") || !IsText(j, "text") || !j.contains("fireTimeMs") ||
      !j["fireTimeMs"].is_number_integer())
    return std::nullopt;
  auto id = j["id"].get<std::int64_t>();
  // Read as 64 bits so the range can be tested before narrowing: 2147483648 is rejected here
  // instead of turning negative in the cast to int.
  if (id < 1 || id > std::numeric_limits<int>::max()) return std::nullopt;
  // Half the clock's range either side of the epoch (about 146 years), so no time point overflows.
  constexpr std::int64_t LIMIT =
      std::chrono::duration_cast<milliseconds>(Notifications::TimePoint::duration::max()).count() / 2;
  auto ms = j["fireTimeMs"].get<std::int64_t>();
  if (ms < -LIMIT || ms > LIMIT) return std::nullopt;
  return PostedNotification{
      static_cast<int>(id), j["channel"].get<std::string>(),
      Notification{j["title"].get<std::string>(), j["text"].get<std::string>(),
                   Notifications::TimePoint(
                       std::chrono::duration_cast<Notifications::TimePoint::duration>(milliseconds(ms)))}};
}

}  // namespace

Notifications::Notifications(std::filesystem::path file, WallClock clock)
    : calls_("notifications"), file_(std::move(file)), clock_(std::move(clock)) {
  // Calling an empty std::function throws, so the system clock takes its place before Update needs
  // the time.
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
  Load();
  // Runs after Load so that notifications that fell due while the application was not running are
  // moved to the displayed list at once.
  Update();
}

Notifications* Notifications::Current() {
  return Runtime::HasCurrent() ? Runtime::Current().GetSystem<Notifications>() : nullptr;
}

std::filesystem::path Notifications::DataFile() {
  return std::filesystem::path(Application::DataPath()) / "notifications.json";
}

std::string Notifications::TimeText(TimePoint time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  // gmtime_r returns null when the year does not fit its result, which would leave nothing valid
  // to format.
  if (!gmtime_r(&seconds, &utc)) return "?";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

void Notifications::RegisterNotificationChannel(const NotificationChannel& channel) {
  calls_.Record("RegisterNotificationChannel", ChannelJson(channel));
  // Registering an id again overwrites the channel in its place, so ids stay unique and the order
  // of the list does not change.
  auto same = std::find_if(channels_.begin(), channels_.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (same != channels_.end())
    *same = channel;
  else
    channels_.push_back(channel);
  Save();
}

int Notifications::SendNotification(const Notification& notification, const std::string& channelId) {
  bool known = std::any_of(channels_.begin(), channels_.end(),
                           [&](const NotificationChannel& c) { return c.id == channelId; });
  // A dropped notification uses up no id and changes no saved state, so there is nothing to save;
  // the call is still recorded, with id -1.
  if (!known) {
    calls_.Record("SendNotification", {{"channel", channelId}, {"title", notification.title}, {"id", -1}});
    Log::Warning("Notifications: no channel \"" + channelId +
                 "\" is registered; the notification is dropped");
    return -1;
  }
  PostedNotification posted{nextId_, channelId, notification};
  // Starting again at 1 after 2147483647 avoids signed overflow and stays within the range
  // PostedOf accepts.
  nextId_ = nextId_ == std::numeric_limits<int>::max() ? 1 : nextId_ + 1;
  calls_.Record("SendNotification", PostedJson(posted));
  // Recorded above, before this move empties posted. A notification that is already due is also
  // put here and waits for the next Update.
  scheduled_.push_back(std::move(posted));
  Save();
  return scheduled_.back().id;
}

void Notifications::CancelAllScheduledNotifications() {
  calls_.Record("CancelAllScheduledNotifications", {{"cancelled", scheduled_.size()}});
  if (scheduled_.empty()) return;
  scheduled_.clear();
  Save();
}

void Notifications::CancelAllDisplayedNotifications() {
  calls_.Record("CancelAllDisplayedNotifications", {{"cancelled", displayed_.size()}});
  if (displayed_.empty()) return;
  displayed_.clear();
  Save();
}

void Notifications::Update() {
  TimePoint now = Now();
  // Moves pending entries to the front and due ones to the back, keeping the order within each
  // group. At time 100, fire times 50, 200, 100 become 200, 50, 100 with due pointing at 50, since
  // a time equal to now counts as due.
  auto due = std::stable_partition(scheduled_.begin(), scheduled_.end(), [now](const PostedNotification& p) {
    return p.notification.fireTime > now;
  });
  // Returning here keeps an Update with nothing due from writing the file.
  if (due == scheduled_.end()) return;
  displayed_.insert(displayed_.end(), std::make_move_iterator(due),
                    std::make_move_iterator(scheduled_.end()));
  scheduled_.erase(due, scheduled_.end());
  Save();
}

Json Notifications::StateJson() const {
  Json channels = Json::array();
  for (const auto& channel : channels_) channels.push_back(ChannelJson(channel));
  Json scheduled = Json::array();
  for (const auto& posted : scheduled_) scheduled.push_back(PostedJson(posted));
  Json displayed = Json::array();
  for (const auto& posted : displayed_) displayed.push_back(PostedJson(posted));
  return {{"nextId", nextId_}, {"channels", channels}, {"scheduled", scheduled}, {"displayed", displayed}};
}

void Notifications::Load() {
  if (file_.empty()) return;
  std::string text;
  std::string error;
  auto status = DurableFile::Read(file_, MAX_FILE_BYTES, text, error);
  // A missing file is the normal first start: no warning, and the lists stay empty.
  if (status == DurableFile::ReadStatus::MISSING) return;
  std::optional<Json> parsed;
  if (status == DurableFile::ReadStatus::OK) {
    parsed = BoundedJson::Parse(text, {MAX_FILE_BYTES, 64, 64 * 1024}, error);
    if (parsed && !parsed->is_object()) {
      parsed.reset();
      error = "the top level is not a JSON object";
    }
  }
  if (!parsed) {
    std::string asideError;
    // The next Save would replace whatever stands at this path, so the unreadable file is moved
    // away first. This covers files that are too large or could not be read as well as bad JSON.
    auto aside = DurableFile::KeepAside(file_, asideError);
    Log::Warning("Notifications: '" + file_.string() + "' is unreadable (" + error + "); starting with none" +
                 (aside ? ", the file is kept as '" + aside->string() + "'" : ""));
    return;
  }
  const Json& state = *parsed;
  std::size_t skipped = 0;
  auto readList = [&](const char* key, auto read, auto& out) {
    // A list that is absent or not an array counts as empty and adds nothing to skipped.
    if (!state.contains(key) || !state[key].is_array()) return;
    for (const auto& item : state[key]) {
      if (auto value = read(item))
        out.push_back(std::move(*value));
      else
        ++skipped;
    }
  };
  readList("channels", ChannelOf, channels_);
  readList("scheduled", PostedOf, scheduled_);
  readList("displayed", PostedOf, displayed_);
  int highest = 0;
  // The next id must lie above every id in either list, or a new notification could share one with
  // a loaded entry.
  for (const auto* list : {&scheduled_, &displayed_})
    for (const auto& posted : *list) highest = std::max(highest, posted.id);
  if (state.contains("nextId") && state["nextId"].is_number_integer()) {
    auto next = state["nextId"].get<std::int64_t>();
    // With loaded ids 3 and 7, a saved nextId of 12 is taken, while 5 is ignored and the line
    // below makes it 8.
    if (next > highest && next <= std::numeric_limits<int>::max()) nextId_ = static_cast<int>(next);
  }
  // The second test keeps highest + 1 from overflowing when an entry already holds the largest
  // int.
  if (nextId_ <= highest && highest < std::numeric_limits<int>::max()) nextId_ = highest + 1;
  if (skipped > 0)
    Log::Warning("Notifications: skipped " + std::to_string(skipped) + " unreadable entries of '" +
                 file_.string() + "'");
}

void Notifications::Save() const {
  // Without a path the state lives in memory only, as Load also assumes.
  if (file_.empty()) return;
  std::string error;
  std::error_code code;
  // The result in code is not looked at: if the folder is still missing, Replace fails and its
  // error is logged.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), code);
  // Titles and texts come from callers and may hold invalid UTF-8, on which dump throws by
  // default; the replace handler writes U+FFFD for the bad bytes instead.
  std::string text = StateJson().dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  // A failure is only logged and the state in memory stands, so the next successful save writes
  // these changes too.
  if (!DurableFile::Replace(file_, text, nullptr, error))
    Log::Warning("Notifications: could not save '" + file_.string() + "': " + error);
}

}  // namespace engine

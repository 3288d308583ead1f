// Same seed, same game: every random choice follows --seed, so two runs of one script give the same
// dump and the same pixels, and another seed gives another game.
#include <regex>

#include "GameRun.hpp"

namespace e2e {
namespace {

// What depends on the wall clock: members named as times, and measured memory in the log.
Json WithoutTimes(const Json& value) {
  static const std::regex TIME_NAME("time", std::regex::icase);
  if (value.is_object()) {
    Json out = Json::object();
    for (const auto& [key, member] : value.items())
      if (!std::regex_search(key, TIME_NAME)) out[key] = WithoutTimes(member);
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& item : value)
      if (!(item.is_string() && item.get<std::string>().find("resident memory") != std::string::npos))
        out.push_back(WithoutTimes(item));
    return out;
  }
  return value;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SameSeedE2E : public GameE2E {
 protected:
  struct Game {
    Json state;  // the dump and the reminders kept on disk, times aside
    std::string picture;
  };

  // A scored page from a fresh start: one sticker placed (its drop sparkle on screen), the page
  // finished to its graded result, then the game sent to the background (the reminder).
  Game Run(const std::string& extra) {
    fs::remove_all(data_);
    fs::create_directories(data_);
    StoreRecord(2, 1);
    std::string script = std::string(START) +
                         "wait 0.5\nclick matchingButton2\nwait 0.5\nplace 0\nwait 0.15\n" + "screenshot " +
                         At("drop.png") + "\nfinish\nwait 1\nbackground\nwait 0.5";
    Outcome run = Play(script, extra);
    EXPECT_EQ(run.code, 0) << run.output;
    Json state = {{"dump", run.dump}};
    if (fs::exists(data_ / "notifications.json")) state["notifications"] = Read("notifications.json");
    return {WithoutTimes(state), Bytes(data_ / "drop.png")};
  }
};

TEST_F(SameSeedE2E, OneSeedGivesOneGameAndAnotherSeedAnother) {
  Game first = Run("--seed 1");
  Game again = Run("--seed 1");
  ASSERT_FALSE(first.picture.empty());
  EXPECT_EQ(first.state, again.state);
  EXPECT_TRUE(first.picture == again.picture) << "the same seed drew other pixels";
  // The grade compliment and the sparkles come from the seed.
  Game other = Run("--seed 2");
  EXPECT_NE(first.state["dump"]["texts"], other.state["dump"]["texts"]);
  EXPECT_FALSE(first.picture == other.picture) << "another seed drew the same sparkles";
}

// The soak bot's offsets, stray taps and pauses come from the seed too.
TEST_F(SameSeedE2E, ASeededSoakRunRepeats) {
  auto soak = [&] {
    fs::remove_all(data_);
    fs::create_directories(data_);
    Outcome run = Play("wait 0", "--autoplay 3 --seed 9");
    EXPECT_EQ(run.code, 0) << run.output;
    return WithoutTimes(run.dump);
  };
  Json first = soak();
  EXPECT_EQ(first, soak());
}

}  // namespace
}  // namespace e2e

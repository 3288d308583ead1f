// A process killed at any moment while saving leaves a store that reads as either the last record
// it finished saving or the one it was saving, never nothing and never a mix.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include "TempFolder.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/PrefsStore.hpp"

namespace engine {
namespace {

// Record n: its number and a payload of several pages that alternates between two patterns.
std::string Payload(int n) {
  return std::string(16 * 1024, n % 2 == 0 ? 'a' : 'b') + std::to_string(n);
}

// Child: saves records after the one found in the store, reporting each finished save on `pipe`.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int pipe) {
  PrefsStore store(folder);
  int n = store.GetInt("n", 0);
  for (;;) {
    ++n;
    store.SetInt("n", n);
    store.SetString("payload", Payload(n));
    if (!store.Save()) ::_exit(2);
    if (::write(pipe, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
  }
}

TEST(PrefsCrashTest, KilledWhileSavingLeavesTheOldOrTheNewRecord) {
  Log::Echo(false);
  TempFolder folder;
  std::random_device seeder;
  unsigned seed = seeder();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(0, 25000);
  LogCapture log;

  int stored = 0;  // the record the store held before the run
  int runsThatSaved = 0;
  for (int run = 0; run < 200; ++run) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveForever(folder.Path(), fds[1]);
    }
    ::close(fds[1]);
    // Every other run lets one save finish first, so kills land after finished saves even on a
    // loaded machine where the child starts slowly.
    int firstReport = 0;
    bool sawFirst = run % 2 == 1 && ::read(fds[0], &firstReport, sizeof firstReport) == sizeof firstReport;
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself";

    int finished = sawFirst ? firstReport : stored;
    int reported = 0;
    while (::read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported))
      finished = reported;
    ::close(fds[0]);
    if (finished != stored) ++runsThatSaved;

    // Once one save has finished, no kill leaves the store without its main file.
    if (finished > 0) {
      ASSERT_TRUE(std::filesystem::exists(folder / "prefs.json")) << "run " << run;
    }
    PrefsStore store(folder.Path());
    int n = store.GetInt("n", 0);
    ASSERT_TRUE(n == finished || n == finished + 1)
        << "run " << run << ": read record " << n << ", last finished save " << finished;
    if (n > 0) {
      ASSERT_EQ(store.GetString("payload"), Payload(n)) << "run " << run;
    }
    stored = n;
  }
  EXPECT_TRUE(log.Texts(LogLevel::ERROR).empty()) << log.Texts(LogLevel::ERROR).front();
  EXPECT_TRUE(folder.Names("prefs.json.corrupt-").empty());
  EXPECT_EQ(folder.Names("prefs.json.tmp-").size() + folder.Names("prefs.json.bak.tmp-").size(), 0u)
      << "a killed save's temporary files are cleared on the next open";
  EXPECT_GT(runsThatSaved, 20) << "kills should land both before and after finished saves";
  Log::Echo(true);
}

}  // namespace
}  // namespace engine

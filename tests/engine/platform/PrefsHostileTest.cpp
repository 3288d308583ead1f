// Files that exist but cannot be read, links and pipes planted in the data folder, and the moment
// between the steps of a save: none of them may destroy a stored file or redirect a save.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <grp.h>
#include <chrono>
#include <future>

#include "TempFolder.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/PrefsStore.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534;

class PrefsHostileTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Echo(false); }
  void TearDown() override { Log::Echo(true); }

  fs::path File() const { return folder / "prefs.json"; }
  fs::path Backup() const { return folder / "prefs.json.bak"; }

  void SaveStage(int stage) {
    PrefsStore store(folder.Path());
    store.SetInt("stage", stage);
    ASSERT_TRUE(store.Save());
  }

  // Runs `scenario` in a child process as an unprivileged user (root reads files whatever their
  // mode), with the folder handed to that user; returns what the scenario reported ("" when fine).
  std::string Unprivileged(const std::function<std::string()>& scenario) {
    if (::geteuid() == 0)
      for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
        if (::lchown(entry.path().c_str(), NOBODY, NOBODY) != 0) return "cannot hand over the folder";
    if (::geteuid() == 0 && ::chown(folder.Path().c_str(), NOBODY, NOBODY) != 0) return "cannot hand over";
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      std::string report;
      if (::geteuid() == 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0))
        report = "cannot become an unprivileged user";
      else
        report = scenario();
      if (!report.empty() && ::write(fds[1], report.data(), report.size()) < 0) ::_exit(2);
      ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[256];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the child failed)";
    return report;
  }

  TempFolder folder;
};

// The newest record sits in a file that cannot be opened: it is set aside whole, and the save that
// follows leaves the set-aside copy alone.
TEST_F(PrefsHostileTest, AFileThatCannotBeOpenedIsSetAsideNeverOverwritten) {
  SaveStage(1);
  SaveStage(2);  // prefs.json holds 2, the backup 1
  const std::string newest = ReadText(File());

  // Too many open files: every open fails with EMFILE, so neither file can be read. Both are set
  // aside whole and the store starts empty.
  {
    const std::string previous = ReadText(Backup());
    int lowest = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    rlimit before{};
    ::getrlimit(RLIMIT_NOFILE, &before);
    rlimit tight = before;
    tight.rlim_cur = static_cast<rlim_t>(lowest);
    LogCapture log;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    PrefsStore store(folder.Path());
    ::setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_FALSE(store.HasKey("stage"));
    EXPECT_EQ(log.Count("cannot be read"), 2u);
    std::vector<std::string> aside = folder.Names("prefs.json.corrupt-");
    std::vector<std::string> backupAside = folder.Names("prefs.json.bak.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    ASSERT_EQ(backupAside.size(), 1u);
    store.SetInt("stage", 3);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadText(folder / aside[0]), newest);
    EXPECT_EQ(ReadText(folder / backupAside[0]), previous);
    fs::remove(folder / aside[0]);
    fs::remove(folder / backupAside[0]);
  }

  // No permission (mode 0000): set aside, and the backup is read.
  SaveStage(4);
  const std::string kept = ReadText(File());
  ::chmod(File().c_str(), 0);
  EXPECT_EQ(Unprivileged([&]() -> std::string {
              PrefsStore store(folder.Path());
              if (store.GetInt("stage") != 3) return "the backup was not read";
              store.SetInt("stage", 5);
              if (!store.Save()) return "the save failed";
              if (PrefsStore(folder.Path()).GetInt("stage") != 5) return "the save was lost";
              return "";
            }),
            "");
  std::vector<std::string> aside = folder.Names("prefs.json.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  ::chmod((folder / aside[0]).c_str(), 0600);
  EXPECT_EQ(ReadText(folder / aside[0]), kept);
}

TEST_F(PrefsHostileTest, WhenAnUnreadableFileCannotBeSetAsideSavesAreRefused) {
  SaveStage(1);
  SaveStage(2);
  const std::string newest = ReadText(File());
  ::chmod(File().c_str(), 0);
  ::chmod(folder.Path().c_str(), 0555);  // nothing can be renamed in the folder
  EXPECT_EQ(Unprivileged([&]() -> std::string {
              LogCapture log;
              PrefsStore store(folder.Path());
              store.SetInt("stage", 9);
              if (store.Save()) return "a save went through";
              if (!log.Contains("it would replace a file that could not be read")) return "no reason logged";
              return "";
            }),
            "");
  ::chmod(folder.Path().c_str(), 0700);
  ::chmod(File().c_str(), 0600);
  EXPECT_EQ(ReadText(File()), newest);
  EXPECT_TRUE(folder.Names("prefs.json.corrupt-").empty());
}

// Watches the folder during saves: prefs.json is replaced in one step, never moved away or removed.
TEST_F(PrefsHostileTest, ASaveNeverLeavesTheStoreWithoutItsMainFile) {
  SaveStage(1);
  int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, folder.Path().c_str(), IN_MOVED_FROM | IN_DELETE), 0);
  for (int stage = 2; stage <= 4; ++stage) SaveStage(stage);
  std::vector<std::string> gone;
  alignas(inotify_event) char buffer[16 * 1024];
  for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
    for (char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len > 0) gone.emplace_back(event->name);
      at += sizeof(inotify_event) + event->len;
    }
  ::close(watch);
  EXPECT_EQ(std::count(gone.begin(), gone.end(), "prefs.json"), 0);
  EXPECT_FALSE(gone.empty()) << "the temporary files are renamed into place";
  EXPECT_NE(ReadText(Backup()).find("\"stage\":3"), std::string::npos);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json", "prefs.json.bak", "prefs.lock"}));
}

TEST_F(PrefsHostileTest, PlantedLinksAreNeitherFollowedNorWrittenThrough) {
  TempFolder elsewhere;
  const fs::path outside = elsewhere / "outside.json";
  const std::string outsideText = "{\"stage\": 9}";
  struct Case {
    const char* name;  // the planted link in the data folder
    bool mainIsLink;   // prefs.json itself: refused and set aside, the backup read
  };
  const Case cases[] = {
      {"prefs.json.tmp", false},
      {"prefs.json.bak", false},
      {"prefs.json", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& name : folder.Names()) fs::remove(folder / name);
    SaveStage(1);
    SaveStage(2);
    WriteText(outside, outsideText);
    fs::remove(folder / c.name);
    fs::create_symlink(outside, folder / c.name);

    LogCapture log;
    PrefsStore store(folder.Path());
    EXPECT_EQ(store.GetInt("stage"), c.mainIsLink ? 1 : 2);
    EXPECT_EQ(log.Contains("is a symbolic link"), c.mainIsLink);
    store.SetInt("stage", 3);
    ASSERT_TRUE(store.Save());
    store.SetInt("stage", 4);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadText(outside), outsideText) << "written through a link";
    EXPECT_FALSE(fs::is_symlink(File()));
    EXPECT_FALSE(fs::is_symlink(Backup()));
    EXPECT_EQ(PrefsStore(folder.Path()).GetInt("stage"), 4);
    if (c.mainIsLink) {
      std::vector<std::string> aside = folder.Names("prefs.json.corrupt-");
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(fs::is_symlink(folder / aside[0])) << "the link itself is kept aside";
    }
  }
}

TEST_F(PrefsHostileTest, APipeOrAFolderInPlaceOfTheFileIsSetAsideWithoutWaiting) {
  for (bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "pipe" : "folder");
    for (const auto& name : folder.Names()) fs::remove_all(folder / name);
    SaveStage(1);
    SaveStage(2);
    fs::remove(File());
    if (pipe)
      ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    else
      fs::create_directory(File());
    auto opened = std::async(std::launch::async, [&] { return PrefsStore(folder.Path()).GetInt("stage"); });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ::close(::open(File().c_str(), O_WRONLY | O_NONBLOCK));  // lets the waiting open go on
      opened.wait();
      FAIL() << "opening the store waits on the pipe";
    }
    EXPECT_EQ(opened.get(), 1);
    EXPECT_EQ(folder.Names("prefs.json.corrupt-").size(), 1u);
    SaveStage(3);
    EXPECT_EQ(PrefsStore(folder.Path()).GetInt("stage"), 3);
  }
}

}  // namespace
}  // namespace engine

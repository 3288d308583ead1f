// A second store on the same folder, a backup that is not a file, files at the size limit, bytes
// after the JSON value and a save after a kill between its two renames: none of them may cost a
// stored value or stop the saves that follow.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "TempFolder.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/PrefsStore.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsSharedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Echo(false); }
  void TearDown() override { Log::Echo(true); }

  fs::path File() const { return folder / "prefs.json"; }
  fs::path Backup() const { return folder / "prefs.json.bak"; }
  std::size_t Temporaries() const {
    return folder.Names("prefs.json.tmp-").size() + folder.Names("prefs.json.bak.tmp-").size();
  }

  TempFolder folder;
};

TEST_F(PrefsSharedFolderTest, ASecondStoreOnTheFolderReadsButNeverWritesNorClears) {
  PrefsStore first(folder.Path());
  first.SetInt("stage", 4);
  ASSERT_TRUE(first.Save());
  // A save of the first store is in flight: its temporary file is not the second store's to remove.
  WriteText(folder / "prefs.json.tmp-Abc123", "{\"stage\":5}\n");

  LogCapture log;
  PrefsStore second(folder.Path());
  EXPECT_EQ(second.GetInt("stage"), 4);
  EXPECT_TRUE(second.SavesRefused());
  EXPECT_TRUE(second.HeldElsewhere());
  EXPECT_FALSE(first.HeldElsewhere());
  EXPECT_TRUE(log.Contains("another copy of the game is using the data folder"));
  EXPECT_TRUE(fs::exists(folder / "prefs.json.tmp-Abc123"));
  second.SetInt("stage", 1);
  EXPECT_FALSE(second.Save());
  EXPECT_NE(ReadText(File()).find("\"stage\":4"), std::string::npos);

  first.SetInt("stage", 6);
  EXPECT_TRUE(first.Save());
}

TEST_F(PrefsSharedFolderTest, AFolderRemovedMidRunIsMadeAgainAndStillHasOneWriter) {
  PrefsStore first(folder.Path());
  first.SetInt("stage", 3);
  ASSERT_TRUE(first.Save());
  fs::remove_all(folder.Path());
  first.SetInt("stage", 4);
  EXPECT_TRUE(first.Save());
  {
    // The folder made again is the first store's: a copy started now reads it and writes nothing.
    PrefsStore second(folder.Path());
    EXPECT_EQ(second.GetInt("stage"), 4);
    EXPECT_TRUE(second.SavesRefused());
  }
  // Removed again, and a copy started before the next save holds the new folder: the first store
  // now refuses to write there.
  fs::remove_all(folder.Path());
  PrefsStore third(folder.Path());
  ASSERT_FALSE(third.SavesRefused());
  first.SetInt("stage", 5);
  EXPECT_FALSE(first.Save());
  EXPECT_TRUE(first.HeldElsewhere());
  third.SetInt("stage", 2);
  EXPECT_TRUE(third.Save());
  EXPECT_NE(ReadText(File()).find("\"stage\":2"), std::string::npos);
}

TEST_F(PrefsSharedFolderTest, ALockPathThatIsNotAFileIsSetAsideAndTheFolderStillHasOneWriter) {
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link" : "a folder");
    TempFolder data;
    if (link)
      fs::create_symlink(data / "elsewhere", data / PrefsStore::LOCK_NAME);
    else
      fs::create_directory(data / PrefsStore::LOCK_NAME);
    PrefsStore first(data.Path());
    PrefsStore second(data.Path());
    EXPECT_FALSE(first.SavesRefused());
    EXPECT_TRUE(second.SavesRefused());
    EXPECT_EQ(data.Names(std::string(PrefsStore::LOCK_NAME) + ".corrupt-").size(), 1u);
    EXPECT_FALSE(fs::exists(data / "elsewhere"));
  }
}

TEST_F(PrefsSharedFolderTest, TheFolderIsFreeOnceItsStoreIsGone) {
  { PrefsStore first(folder.Path()); }
  WriteText(folder / "prefs.json.tmp-Abc123", "left by a kill");
  PrefsStore next(folder.Path());
  EXPECT_FALSE(next.SavesRefused());
  EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp-Abc123"));
  next.SetInt("stage", 2);
  EXPECT_TRUE(next.Save());
}

TEST_F(PrefsSharedFolderTest, ASaveKeepsWhatAnotherWriterStoredUnderAMergedKey) {
  WriteText(File(), "{\"stage\":3,\"sound\":1}\n");
  PrefsStore store(folder.Path());
  store.MergeOnSave("stage", [](const nlohmann::ordered_json& ours, const nlohmann::ordered_json& stored) {
    return ours.is_number() && ours.get<int>() >= stored.get<int>() ? ours : stored;
  });
  // Another writer (one that takes no lock) raises the stage after this store read the file.
  WriteText(File(), "{\"stage\":7,\"sound\":1}\n");
  store.SetInt("sound", 0);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadText(File()), "{\"stage\":7,\"sound\":0}\n");
  EXPECT_EQ(store.GetInt("stage"), 7);

  // What this store wrote itself is not someone else's: lowering it is this store's own change.
  store.SetInt("stage", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadText(File()), "{\"stage\":2,\"sound\":0}\n");
}

TEST_F(PrefsSharedFolderTest, ABackupThatIsNotAFileIsSetAsideAndSavingGoesOn) {
  WriteText(File(), "{\"stage\":3}\n");
  fs::create_directory(Backup());
  WriteText(Backup() / "inside", "kept");
  PrefsStore store(folder.Path());
  LogCapture log;
  store.SetInt("stage", 4);
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(log.Contains("is not a regular file"));
  EXPECT_EQ(ReadText(Backup()), "{\"stage\":3}\n");
  std::vector<std::string> aside = folder.Names("prefs.json.bak.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(folder / aside[0] / "inside"), "kept");
  store.SetInt("stage", 5);
  EXPECT_TRUE(store.Save());
}

TEST_F(PrefsSharedFolderTest, AFileAtTheReadLimitCanBeSavedAgain) {
  // Five long strings (each within the string limit) filling exactly `bytes`, compact as the store
  // writes or indented as an editor might.
  auto text = [](std::size_t bytes, bool indented) {
    const std::string sep = indented ? ",\n  " : ",", colon = indented ? "\": \"" : "\":\"";
    const std::string close = indented ? "\"\n}\n" : "\"}\n";
    std::string out = indented ? "{\n  " : "{";
    for (int i = 0; i < 5; ++i) {
      out += (i > 0 ? "\"" + sep : "") + "\"k" + std::to_string(i) + colon;
      out += std::string(i < 4 ? 60000 : bytes - out.size() - close.size(), 'a');
    }
    return out + close;
  };
  const std::size_t limit = PrefsStore::MAX_FILE_BYTES;
  struct Case {
    const char* name;
    std::string text;
    bool loads;
  } cases[] = {
      {"compact at the limit", text(limit, false), true},
      {"indented at the limit", text(limit, true), true},
      {"one byte over", text(limit + 1, false), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.text.size(), c.loads ? limit : limit + 1);
    for (const auto& name : folder.Names()) fs::remove_all(folder / name);
    WriteText(File(), c.text);
    PrefsStore store(folder.Path());
    EXPECT_EQ(store.HasKey("k4"), c.loads);
    EXPECT_EQ(folder.Names("prefs.json.corrupt-").size(), c.loads ? 0u : 1u);
    if (!c.loads) continue;
    // Change a value without growing it: the save must go through.
    std::string value = store.GetString("k0");
    value[0] = 'b';
    store.SetString("k0", value);
    EXPECT_TRUE(store.Save());
    EXPECT_LE(fs::file_size(File()), limit);
  }
}

TEST_F(PrefsSharedFolderTest, BytesAfterTheJsonValueMakeTheFileUnreadAndSetAside) {
  using namespace std::string_literals;
  const std::string cases[] = {
      "{\"stage\":9}\0garbage\n"s,
      "{\"stage\":9}\0"s,
      "{\"stage\":9}\n}"s,
      "{\"stage\":9} {\"stage\":1}\n"s,
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    for (const auto& name : folder.Names()) fs::remove_all(folder / name);
    WriteText(File(), text);
    WriteText(Backup(), "{\"stage\":2}\n");
    LogCapture log;
    PrefsStore store(folder.Path());
    EXPECT_EQ(store.GetInt("stage"), 2) << "the backup is read instead";
    EXPECT_TRUE(log.Contains("is corrupt"));
    std::vector<std::string> aside = folder.Names("prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(folder / aside[0]), text);
  }
}

TEST_F(PrefsSharedFolderTest, ASaveAfterAKillBetweenTheRenamesLeavesNoTemporaryFile) {
  // The kill came after the backup became a second name of the main file.
  WriteText(File(), "{\"stage\":3}\n");
  ASSERT_EQ(::link(File().c_str(), Backup().c_str()), 0);
  PrefsStore store(folder.Path());
  store.SetInt("stage", 4);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Temporaries(), 0u);
  EXPECT_EQ(ReadText(Backup()), "{\"stage\":3}\n");
  EXPECT_EQ(ReadText(File()), "{\"stage\":4}\n");
}

TEST_F(PrefsSharedFolderTest, OnlyAChangeIsWrittenAndAFailedSaveIsTriedAgain) {
  PrefsStore store(folder.Path());
  store.SetInt("sound", 0);
  ASSERT_TRUE(store.Flush());
  struct stat before {};
  ASSERT_EQ(::stat(File().c_str(), &before), 0);
  store.SetInt("sound", 0);
  store.DeleteKey("name");
  ASSERT_TRUE(store.Flush());
  struct stat after {};
  ASSERT_EQ(::stat(File().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "setting the value a key holds writes nothing";
  EXPECT_FALSE(fs::exists(Backup()));

  // The folder is gone and a file stands in its place: the save fails and stays due.
  fs::remove_all(folder.Path());
  WriteText(folder.Path(), "in the way");
  store.SetInt("sound", 1);
  EXPECT_FALSE(store.Flush());
  fs::remove(folder.Path());
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(PrefsStore(folder.Path()).GetInt("sound"), 1);
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include <climits>

#include "TempFolder.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/PrefsStore.hpp"

namespace engine {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Echo(false); }
  void TearDown() override { Log::Echo(true); }

  std::filesystem::path File() const { return folder / "prefs.json"; }
  std::filesystem::path Backup() const { return folder / "prefs.json.bak"; }

  // Saves a store holding only "stage" = stage.
  void SaveStage(int stage) {
    PrefsStore store(folder.Path());
    // Opening loads what the folder already holds, so the old keys have to go before the new one
    // is set.
    store.DeleteAll();
    store.SetInt("stage", stage);
    // A failed ASSERT_TRUE returns from this helper only; the calling test goes on with the
    // failure recorded.
    ASSERT_TRUE(store.Save());
  }

  TempFolder folder;
};

TEST_F(PrefsTest, ValuesSurviveSaveAndReopen) {
  {
    PrefsStore store(folder.Path());
    // Quotes, a backslash, a newline and a non-ASCII letter need escaping or exact byte handling
    // to come back unchanged.
    store.SetString("name", "Zoë \"the\" \\ drawer\n");
    store.SetString("empty", "");
    store.SetInt("max", INT_MAX);
    store.SetInt("min", INT_MIN);
    store.SetFloat("tenth", 0.1f);
    store.SetFloat("whole", 3.0f);
    store.SetFloat("tiny", -1.5e-30f);
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    ASSERT_TRUE(store.Save());
  }
  PrefsStore store(folder.Path());
  EXPECT_EQ(store.GetString("name"), "Zoë \"the\" \\ drawer\n");
  EXPECT_TRUE(store.HasKey("empty"));
  // An empty string is a stored value, so the fallback is not used.
  EXPECT_EQ(store.GetString("empty", "fallback"), "");
  EXPECT_EQ(store.GetInt("max"), INT_MAX);
  EXPECT_EQ(store.GetInt("min"), INT_MIN);
  // Compared for exact equality, so the stored text must carry enough digits to give back the same
  // float.
  EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(store.GetFloat("whole"), 3.0f);
  EXPECT_EQ(store.GetFloat("tiny"), -1.5e-30f);
  EXPECT_FALSE(store.HasKey("gone"));

  store.DeleteAll();
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(PrefsStore(folder.Path()).HasKey("name"));
}

TEST_F(PrefsTest, StoredTextIsOneOrderedObject) {
  PrefsStore store(folder.Path());
  store.SetString("record", "{\"stage\":2}");
  store.SetInt("sound", 1);
  store.SetFloat("volume", 0.8f);
  store.SetInt("sound", 0);  // overwriting keeps the member's place
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadText(File()), "{\"record\":\"{\\\"stage\\\":2}\",\"sound\":0,\"volume\":0.8}\n");
  store.SetFloat("volume", 1.0f);
  EXPECT_NE(store.Serialize().find("\"volume\":1.0}"), std::string::npos) << "a float stays a float";
}

TEST_F(PrefsTest, GettersReturnFallbackOnMissingKeyOrOtherType) {
  // No getter converts between types: "7" is not an int, and 7 is not a float. 4294967296 is 2^32,
  // which would wrap to 0 in 32 bits, and 1e300 is far above the largest float.
  WriteText(File(),
            R"({"text":"7","int":7,"float":7.5,"big":4294967296,"flag":true,"list":[1],"huge":1e300})");
  PrefsStore store(folder.Path());
  LogCapture log;
  EXPECT_EQ(store.GetInt("text", -1), -1);
  EXPECT_EQ(store.GetFloat("text", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("int", "fb"), "fb");
  EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("float", -1), -1);
  EXPECT_EQ(store.GetInt("big", -1), -1);
  EXPECT_EQ(store.GetInt("flag", -1), -1);
  EXPECT_EQ(store.GetString("list", "fb"), "fb");
  EXPECT_EQ(store.GetFloat("huge", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("missing", -1), -1);
  EXPECT_EQ(store.GetInt("int", -1), 7);
  EXPECT_EQ(store.GetFloat("float"), 7.5f);
  // The two are "big" and "huge"; the plain type mismatches do not log this message.
  EXPECT_EQ(log.Count("beyond"), 2u) << "numbers out of range are refused with a logged error";
}

TEST_F(PrefsTest, SaveKeepsThePreviousFileAsBackup) {
  SaveStage(1);
  EXPECT_FALSE(std::filesystem::exists(Backup()));
  SaveStage(2);
  SaveStage(3);
  EXPECT_EQ(PrefsStore(folder.Path()).GetInt("stage"), 3);
  EXPECT_NE(ReadText(Backup()).find("\"stage\":2"), std::string::npos);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json", "prefs.json.bak", "prefs.lock"}));
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndTheBackupRead) {
  struct Case {
    std::string name;
    std::string text;
  };
  // The deep case has 64 arrays inside one object, which makes 65 levels. The last one is small as
  // a file, but its string is one byte over 65,536.
  const std::vector<Case> cases = {
      {"garbage", "\x01\x02not json"},
      {"truncated", "{\n  \"stage\": 3,\n  \"na"},
      {"empty", ""},
      {"not an object", "[1, 2]"},
      {"too large", "{\"a\":\"" + std::string(256 * 1024, 'x') + "\"}"},
      {"too deep", "{\"a\":" + std::string(64, '[') + std::string(64, ']') + "}"},
      {"string too long", "{\"a\":\"" + std::string(64 * 1024 + 1, 'x') + "\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so it is emptied first; otherwise files set aside by earlier
    // cases would spoil the count below.
    for (const auto& name : folder.Names()) std::filesystem::remove(folder / name);
    SaveStage(1);
    SaveStage(2);
    WriteText(File(), c.text);

    LogCapture log;
    PrefsStore store(folder.Path());
    // Stage 2 was in the file just overwritten, so the 1 can only come from the backup.
    EXPECT_EQ(store.GetInt("stage"), 1);
    EXPECT_TRUE(log.Contains(File().string() + "' is corrupt"));
    std::vector<std::string> aside = folder.Names("prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The bytes set aside match the bad input exactly, which leaves the file available for
    // inspection.
    EXPECT_EQ(ReadText(folder / aside[0]), c.text);

    store.SetInt("stage", 4);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore(folder.Path()).GetInt("stage"), 4);
    EXPECT_EQ(ReadText(folder / aside[0]), c.text) << "the corrupt file is never overwritten";
  }
}

TEST_F(PrefsTest, NothingReadableStartsEmptyAndKeepsBothFilesAside) {
  WriteText(File(), "{");
  WriteText(Backup(), "}");
  LogCapture log;
  PrefsStore store(folder.Path());
  EXPECT_FALSE(store.HasKey("stage"));
  EXPECT_TRUE(log.Contains(Backup().string() + "' is corrupt"));
  EXPECT_EQ(folder.Names("prefs.json.corrupt-").size(), 1u);
  EXPECT_EQ(folder.Names("prefs.json.bak.corrupt-").size(), 1u);

  // A later corrupt file gets a name of its own instead of replacing the first (even within a second).
  WriteText(File(), "{");
  // The first open moved both files away, so the "{" written just now is the only file this one
  // has to set aside.
  PrefsStore again(folder.Path());
  EXPECT_EQ(folder.Names("prefs.json.corrupt-").size(), 2u);
}

TEST_F(PrefsTest, MissingFileReadsTheBackup) {
  SaveStage(1);
  SaveStage(2);
  std::filesystem::remove(File());  // as after a crash between moving the old file and placing the new
  // A missing main file is not treated as corrupt: the backup is read and nothing is set aside.
  EXPECT_EQ(PrefsStore(folder.Path()).GetInt("stage"), 1);
  EXPECT_TRUE(folder.Names("prefs.json.corrupt-").empty());
}

TEST_F(PrefsTest, FailedSaveReportsAndLeavesTheFilesAlone) {
  SaveStage(1);
  PrefsStore store(folder.Path());
  // Too large to store: writing it would make the next start read it as corrupt.
  for (int i = 0; i < 5; ++i) store.SetString("chunk" + std::to_string(i), std::string(60 * 1024, 'x'));
  LogCapture log;
  // Each chunk of 61,440 bytes is under the 65,536 allowed for one string, so the setter takes it.
  // Together they come to 307,200, more than the parser accepts for a whole file.
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.Contains("not saving '" + File().string() + "'"));
  EXPECT_EQ(PrefsStore(folder.Path()).GetInt("stage"), 1);
  // The refusal comes before the files are touched, so not even a backup was made.
  EXPECT_FALSE(std::filesystem::exists(Backup()));

  // A regular file stands where a parent folder is needed, so the data folder cannot be created.
  // Building the store still works, and the failure shows at Save.
  WriteText(folder / "file", "");
  PrefsStore unreachable(folder / "file" / "data");
  unreachable.SetInt("stage", 1);
  EXPECT_FALSE(unreachable.Save());
  EXPECT_TRUE(log.Contains("cannot save '" + (folder / "file" / "data" / "prefs.json").string() + "'"));
}

TEST_F(PrefsTest, RefusesValuesTheFileCouldNotHold) {
  PrefsStore store(folder.Path());
  LogCapture log;
  store.SetString("long", std::string(64 * 1024 + 1, 'x'));
  store.SetString(std::string(64 * 1024 + 1, 'k'), "v");
  store.SetFloat("nan", std::nanf(""));
  store.SetFloat("inf", INFINITY);
  // 30 000 invalid bytes become 90 000 bytes of U+FFFD, too long once stored.
  store.SetString("bytes", std::string(30000, '\xff'));
  // One error for each refused call: the long value, the long key, NaN, infinity and the invalid
  // bytes. They are refused by the setters, before any save.
  EXPECT_EQ(log.Texts(LogLevel::ERROR).size(), 5u);
  EXPECT_FALSE(store.HasKey("long") || store.HasKey("nan") || store.HasKey("inf") || store.HasKey("bytes"));

  // The literal is split because \xff followed directly by b would be read as one longer hex
  // escape.
  store.SetString("mixed",
                  "a\xff"
                  "b");
  // The invalid byte is already replaced by U+FFFD here, before a save, so memory and file hold
  // the same text.
  EXPECT_EQ(store.GetString("mixed"),
            "a\xEF\xBF\xBD"
            "b");
  // Exactly 65,536 bytes is still accepted, and it survives being saved and read.
  store.SetString("exact", std::string(64 * 1024, 'x'));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PrefsStore(folder.Path()).GetString("exact").size(), 64u * 1024);
}

TEST_F(PrefsTest, FlushWritesOnlyAfterAChange) {
  PrefsStore store(folder.Path());
  // With nothing changed, Flush succeeds without creating a file.
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(std::filesystem::exists(File()));
  store.SetInt("stage", 1);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(PrefsStore(folder.Path()).GetInt("stage"), 1);
  // The file is removed so that a needless write would show: the next Flush has no change to store
  // and must not bring it back.
  std::filesystem::remove(File());
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(std::filesystem::exists(File()));
  store.DeleteKey("stage");
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(PrefsStore(folder.Path()).HasKey("stage"));
}

TEST_F(PrefsTest, StaticAccessUsesTheInstalledStore) {
  PrefsStore store(folder.Path());
  Prefs::Use(&store);
  Prefs::SetInt("stage", 5);
  Prefs::SetString("name", "Ann");
  EXPECT_TRUE(Prefs::Flush());
  EXPECT_EQ(store.GetInt("stage"), 5);
  EXPECT_EQ(PrefsStore(folder.Path()).GetString("name"), "Ann");

  Prefs::Use(nullptr);
  EXPECT_FALSE(Prefs::HasKey("stage"));
  Prefs::SetFloat("volume", 0.5f);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
  EXPECT_TRUE(Prefs::Save());
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("volume"));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json", "prefs.lock"}));
}

}  // namespace
}  // namespace engine

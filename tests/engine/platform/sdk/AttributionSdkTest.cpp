/*
 * Checks how an AttributionSdk records the calls made on it: in memory, read through Calls() and
 * CallsJson(), and as one JSON object per line in a journal file when it is given a path. The
 * fixture gives each test its own temporary folder, so a journal can be compared as a whole text.
 * The developer key can be read back through DevKey() but must not reach the file.
 */
#include "engine/platform/sdk/AttributionSdk.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.hpp"

namespace {

namespace fs = std::filesystem;

class AttributionSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Echo(false);
    std::string pattern = (fs::temp_directory_path() / "scrapbeat-attribution-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the pattern has to live in a writable string.
    folder = ::mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(folder); }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path folder;
};

TEST_F(AttributionSdkTest, EveryCallIsRecordedAndJournalledWithoutTheDeveloperKey) {
  // The "data" folder does not exist yet, so the journal has to create its parent folder.
  fs::path journal = folder / "data" / "events.jsonl";
  {
    engine::AttributionSdk sdk(journal);
    sdk.SetDevKey("secret-dev-key");
    sdk.Init("secret-dev-key", "Callbacks");
    sdk.TrackEvent("level_start", {{"level", "1"}, {"screen", "menu"}});
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(sdk.DevKey(), "secret-dev-key");
    ASSERT_EQ(sdk.Calls().size(), 3u);
    // Index 2 is the TrackEvent call, after SetDevKey at 0 and Init at 1; the ASSERT on the size
    // protects this access.
    EXPECT_EQ(
        sdk.CallsJson()[2].dump(),
        R"({"name":"TrackEvent","params":{"eventName":"level_start","values":{"level":"1","screen":"menu"}}})");
  }
  engine::AttributionSdk later(journal);  // a later run appends to the same journal
  later.TrackAppLaunch();

  std::string text = Read(journal);
  EXPECT_EQ(text,
            "{\"sdk\":\"attribution\",\"name\":\"SetDevKey\",\"params\":{}}\n"
            "{\"sdk\":\"attribution\",\"name\":\"Init\",\"params\":{\"callbackObject\":\"Callbacks\"}}\n"
            "{\"sdk\":\"attribution\",\"name\":\"TrackEvent\",\"params\":{\"eventName\":\"level_start\","
            "\"values\":{\"level\":\"1\",\"screen\":\"menu\"}}}\n"
            "{\"sdk\":\"attribution\",\"name\":\"TrackAppLaunch\",\"params\":{}}\n");
  EXPECT_EQ(text.find("secret"), std::string::npos);
}

TEST_F(AttributionSdkTest, WithoutAJournalCallsStayInMemory) {
  engine::AttributionSdk sdk{fs::path{}};
  sdk.SetAppId("com.example");
  EXPECT_EQ(sdk.AppId(), "com.example");
  EXPECT_EQ(sdk.Calls().size(), 1u);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(AttributionSdkTest, AnUnwritableJournalIsReportedOnceAndCallsAreKept) {
  fs::path blocker = folder / "file";
  std::ofstream(blocker) << "x";
  // Capturing starts before the sdk exists, so a warning is caught whether the constructor or the
  // first call raises it.
  engine::LogCapture log;
  engine::AttributionSdk sdk(blocker / "events.jsonl");  // its folder cannot exist
  sdk.TrackAppLaunch();
  sdk.TrackAppLaunch();
  EXPECT_EQ(sdk.Calls().size(), 2u);
  EXPECT_EQ(log.Texts(engine::LogLevel::WARNING).size(), 1u);
}

TEST_F(AttributionSdkTest, BytesThatAreNotUtf8AreJournalledReplacedAndOnlyRecentCallsAreKept) {
  fs::path journal = folder / "events.jsonl";
  engine::AttributionSdk sdk(journal);
  // 0xff never occurs in UTF-8 and 0xc3 lacks its continuation byte, so each is journalled as
  // U+FFFD, the bytes EF BF BD. The file is read while the sdk is still alive, so a line must be
  // written out by the time the call returns.
  sdk.TrackEvent("bad\xff", {{"level", "\xc3"}});
  EXPECT_EQ(Read(journal),
            "{\"sdk\":\"attribution\",\"name\":\"TrackEvent\",\"params\":{\"eventName\":\"bad\xef\xbf\xbd\","
            "\"values\":{\"level\":\"\xef\xbf\xbd\"}}}\n");
  EXPECT_EQ(sdk.Calls()[0].params["eventName"], "bad\xff");  // kept as asked in memory

  engine::AttributionSdk unjournalled{fs::path{}};
  // Three calls more than the limit push out the three oldest, e0 to e2, which leaves e3 at the
  // front.
  for (std::size_t i = 0; i < engine::RecordedCalls::MAX_KEPT + 3; ++i)
    unjournalled.TrackEvent("e" + std::to_string(i), {});
  EXPECT_EQ(unjournalled.Calls().size(), engine::RecordedCalls::MAX_KEPT);
  EXPECT_EQ(unjournalled.Calls().front().params["eventName"], "e3");
}

}  // namespace

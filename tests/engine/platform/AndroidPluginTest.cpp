/*
 * Exercises AndroidPlugin in two ways: base64 decoding as a plain function, and calls by method
 * name whose outcome shows as a bool, a record in the static call list and, for a picture, a file
 * on disk. The decoding cases need no fixture. The call tests touch state shared by the whole
 * process, namely the data path, the call list and the log echo, so their fixture points the path
 * at a temporary folder and puts it back afterwards.
 */
#include "engine/platform/AndroidPlugin.hpp"

#include <gtest/gtest.h>

#include "TempFolder.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

TEST(AndroidPluginTest, DecodesBase64AndRejectsWhatIsNot) {
  struct Case {
    const char* text;
    std::optional<std::string> bytes;
  };
  // Padding may be left out and line breaks are skipped, but a lone last character is refused
  // because its 6 bits are short of a byte. "TWE" carries 18 bits, enough for the two bytes of
  // "Ma".
  const Case cases[] = {
      {"", ""},
      {"TWFu", "Man"},
      {"TWE=", "Ma"},
      {"TWE", "Ma"},
      {"TQ==", "M"},
      {"TQ", "M"},
      {"TW\nFu\r\n", "Man"},
      {"/+8=", "\xff\xef"},
      {"T", std::nullopt},
      {"TW=u", std::nullopt},
      {"TWFu=", std::nullopt},
      {"TQ===", std::nullopt},
      {"TW!u", std::nullopt},
      {"TWFu-_", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(AndroidPlugin::DecodeBase64(c.text), c.bytes) << '"' << c.text << '"';
}

class AndroidPluginShareTest : public ::testing::Test {
 protected:
  // The old path is read before it is replaced, since TearDown needs it. Clearing the calls
  // matters because the tests pick records by index.
  void SetUp() override {
    Log::Echo(false);
    saved = Application::DataPath();
    Application::DataPath(folder.Path().string());
    AndroidPlugin::ClearCalls();
  }
  void TearDown() override {
    Application::DataPath(saved);
    AndroidPlugin::ClearCalls();
    Log::Echo(true);
  }
  TempFolder folder;
  std::string saved;
  AndroidPlugin kvx{AndroidPlugin::KVX_SDK_CLASS};
};

// FF D8 FF E0 ... FF D9: the markers that open and close a JPEG file.
constexpr const char* TINY_JPEG = "/9j/4AAQ/9k=";

TEST_F(AndroidPluginShareTest, ShareMeSavesThePictureUnderSharedAndLogsThePath) {
  LogCapture log;
  EXPECT_TRUE(kvx.CallStatic("Init", {}));
  EXPECT_TRUE(kvx.CallStatic("ShareMe", {TINY_JPEG, ""}));
  auto shared = folder.Path() / "shared";
  ASSERT_TRUE(std::filesystem::is_directory(shared));
  auto entry = *std::filesystem::directory_iterator(shared);
  EXPECT_EQ(ReadText(entry.path()), *AndroidPlugin::DecodeBase64(TINY_JPEG));
  EXPECT_TRUE(log.Contains(entry.path().string()));

  ASSERT_EQ(AndroidPlugin::Calls().size(), 2u);
  EXPECT_EQ(AndroidPlugin::Calls()[0].name, "Init");
  const auto& share = AndroidPlugin::Calls()[1].params;
  // The length counts the 12 base64 characters, not the 8 bytes they decode to.
  EXPECT_EQ(share["pictureBase64Length"], 12);
  EXPECT_EQ(share["file"], entry.path().string());

  EXPECT_TRUE(kvx.CallStatic("ShareMe", {TINY_JPEG, ""}));  // a second share in the same second
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 2);
}

TEST_F(AndroidPluginShareTest, WhatIsNotAJpegOrNotAMethodOfThePluginIsRefused) {
  EXPECT_FALSE(kvx.CallStatic("ShareMe", {"aGVsbG8=", ""}));  // "hello"
  EXPECT_FALSE(kvx.CallStatic("ShareMe", {"not base64!", ""}));
  EXPECT_FALSE(kvx.CallStatic("ShareMe", {TINY_JPEG}));  // the message is missing
  EXPECT_FALSE(AndroidPlugin("com.other.Sdk").CallStatic("Init", {}));
  // The folder may exist after a refusal, as long as no file was left in it.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "shared") &&
               !std::filesystem::is_empty(folder.Path() / "shared"));
  // Refused calls are recorded too, so the indexes below follow the order of the four calls above.
  ASSERT_EQ(AndroidPlugin::Calls().size(), 4u);
  EXPECT_EQ(AndroidPlugin::Calls()[0].params["file"], nullptr);
  EXPECT_EQ(AndroidPlugin::Calls()[2].params["found"], false);
  EXPECT_EQ(AndroidPlugin::Calls()[3].params["class"], "com.other.Sdk");
}

}  // namespace
}  // namespace engine

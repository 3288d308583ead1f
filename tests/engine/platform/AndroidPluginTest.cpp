/*
 * Checks the base64 decoder and the sharing of pictures through CallStatic, judging a share by its
 * return value, the files under the data directory and the recorded call. A picture recognised as
 * JPEG or PNG goes to the device callback while one is set, and otherwise into a new file under
 * "shared". The data path, the call record and the callback outlive a single plugin object, so a
 * test that changes one has to put it back.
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
  // because its 6 bits do not fill a byte. In "/+8=" the values 63, 62 and 60 give the bits 111111
  // 111110 111100, whose first 16 are FF EF.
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
  void SetUp() override {
    Log::Echo(false);
    saved = Application::DataPath();
    Application::DataPath(folder.Path().string());
    // The tests index the record from 0, so calls left by an earlier test would shift the
    // positions.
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
// The PNG signature and the start of its IHDR chunk.
constexpr const char* TINY_PNG = "iVBORw0KGgoAAAANSUhEUg==";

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
  // The length of the text, 12 characters, not of the 8 bytes it decodes to.
  EXPECT_EQ(share["pictureBase64Length"], 12);
  EXPECT_EQ(share["file"], entry.path().string());

  EXPECT_TRUE(kvx.CallStatic("ShareMe", {TINY_JPEG, ""}));  // a second share in the same second
  // Two entries mean the second share got a name of its own instead of overwriting the first.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 2);
}

// The browser hands the picture to its share sheet: the device gets the bytes and their type, and
// nothing is written to the data directory. Without a device a PNG is saved as one.
TEST_F(AndroidPluginShareTest, APictureGoesToTheSharingDeviceWithItsTypeWhereThereIsOne) {
  std::vector<std::pair<std::string, std::string>> handed;
  AndroidPlugin::Device(
      [&](const std::string& bytes, const std::string& type) { handed.emplace_back(bytes, type); });
  EXPECT_TRUE(kvx.CallStatic("ShareMe", {TINY_PNG, ""}));
  EXPECT_TRUE(kvx.CallStatic("ShareMe", {TINY_JPEG, ""}));
  // Decodes to "hello", neither picture type, so it is refused before the device sees it and only
  // two pictures arrive.
  EXPECT_FALSE(kvx.CallStatic("ShareMe", {"aGVsbG8=", ""}));
  // The callback refers to the local `handed` and must not outlive it.
  AndroidPlugin::Device(nullptr);
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[0], std::make_pair(*AndroidPlugin::DecodeBase64(TINY_PNG), std::string("image/png")));
  EXPECT_EQ(handed[1].second, "image/jpeg");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "shared"));
  EXPECT_EQ(AndroidPlugin::Calls()[0].params["type"], "image/png");
  EXPECT_EQ(AndroidPlugin::Calls()[0].params["device"], true);
  EXPECT_EQ(AndroidPlugin::Calls()[0].params["file"], nullptr);

  EXPECT_TRUE(kvx.CallStatic("ShareMe", {TINY_PNG, ""}));
  std::filesystem::path file = AndroidPlugin::Calls().back().params["file"].get<std::string>();
  EXPECT_EQ(file.extension(), ".png");
  EXPECT_EQ(ReadText(file), *AndroidPlugin::DecodeBase64(TINY_PNG));
}

TEST_F(AndroidPluginShareTest, WhatIsNotAJpegOrNotAMethodOfThePluginIsRefused) {
  EXPECT_FALSE(kvx.CallStatic("ShareMe", {"aGVsbG8=", ""}));                  // "hello"
  EXPECT_FALSE(kvx.CallStatic("ShareMe", {"iVBORw0KGgoAAAANSURBVA==", ""}));  // a PNG signature, no IHDR
  EXPECT_FALSE(kvx.CallStatic("ShareMe", {"not base64!", ""}));
  EXPECT_FALSE(kvx.CallStatic("ShareMe", {TINY_JPEG}));  // the message is missing
  EXPECT_FALSE(AndroidPlugin("com.other.Sdk").CallStatic("Init", {}));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "shared") &&
               !std::filesystem::is_empty(folder.Path() / "shared"));
  // Refused calls are recorded too, and plugin objects share the record, so the call on the other
  // class is the fifth entry.
  ASSERT_EQ(AndroidPlugin::Calls().size(), 5u);
  EXPECT_EQ(AndroidPlugin::Calls()[0].params["file"], nullptr);
  // One argument instead of two fails the lookup itself, so the method counts as not found
  // although its name is right.
  EXPECT_EQ(AndroidPlugin::Calls()[3].params["found"], false);
  EXPECT_EQ(AndroidPlugin::Calls()[4].params["class"], "com.other.Sdk");
}

}  // namespace
}  // namespace engine

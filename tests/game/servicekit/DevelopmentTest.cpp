/*
 * Tests the kit's log switch and its mapping from log type to engine level. Development::Log
 * writes one line at the mapped level while isActiveLog is true, and SetActiveLog changes that
 * flag subject to the build type. Both are process-wide state, so the fixture restores them after
 * each test.
 */
#include "game/servicekit/Core/Development.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace {

using Velimoro::PylonKit::Core::Development;
using Velimoro::PylonKit::Core::LogType;

class DevelopmentTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::Echo(false); }
  void TearDown() override {
    engine::Application::IsDebugBuild(debug_);
    Development::isActiveLog = true;
  }
  // Read while the fixture is constructed, before a test body can change the setting.
  bool debug_ = engine::Application::IsDebugBuild();
};

TEST_F(DevelopmentTest, TheLogTypeChoosesTheLevel) {
  struct Case {
    LogType type;
    std::optional<engine::LogLevel> level;
  };
  // Exceptions and values outside the enum, such as 42, fall back to the error level, whereas
  // ASSERT writes nothing, shown by the empty optional.
  const Case cases[] = {{LogType::ERROR, engine::LogLevel::ERROR},
                        {LogType::EXCEPTION, engine::LogLevel::ERROR},
                        {static_cast<LogType>(42), engine::LogLevel::ERROR},
                        {LogType::WARNING, engine::LogLevel::WARNING},
                        {LogType::INFO, engine::LogLevel::INFO},
                        {LogType::ASSERT, std::nullopt}};
  for (const auto& c : cases) {
    engine::LogCapture log;
    Development::Log("line", c.type);
    auto lines = log.Lines();
    if (!c.level) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, *c.level);
    EXPECT_EQ(lines[0].text, "line");
  }
}

TEST_F(DevelopmentTest, ADebugBuildKeepsLoggingOn) {
  engine::Application::IsDebugBuild(true);
  // In a debug build the request to turn logging off is ignored and the flag stays true.
  Development::SetActiveLog(false);
  EXPECT_TRUE(Development::isActiveLog);

  engine::Application::IsDebugBuild(false);
  Development::SetActiveLog(false);
  engine::LogCapture log;
  Development::Log("hidden", LogType::ERROR);
  EXPECT_TRUE(log.Lines().empty());
  Development::SetActiveLog(true);
  Development::Log("shown", LogType::INFO);
  EXPECT_TRUE(log.Contains("shown"));
}

}  // namespace

#include "game/ui/UISTATE.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::UISTATE;

// Every state of the list is found by its name, the last one too (the harness's `until` accepts
// exactly these), and the values are the list's order.
TEST(UIStateTest, EveryStateIsFoundByItsName) {
  ASSERT_GT(game::UISTATE_NAMES.size(), 1u);
  for (std::size_t i = 0; i < game::UISTATE_NAMES.size(); ++i) {
    auto state = game::UISTATEFromName(game::UISTATE_NAMES[i]);
    ASSERT_TRUE(state) << game::UISTATE_NAMES[i];
    EXPECT_EQ(static_cast<std::size_t>(*state), i);
    EXPECT_STREQ(game::UISTATEName(*state), game::UISTATE_NAMES[i]);
  }
  EXPECT_STREQ(game::UISTATEName(UISTATE::FINALRESULT), "FINALRESULT");
  EXPECT_EQ(static_cast<int>(UISTATE::FINALRESULT), 7) << "stored values keep their numbers";
}

TEST(UIStateTest, UnknownNamesAndValuesAreRefused) {
  for (std::string name : {"", "menu", "NOSUCH", "MENU "}) EXPECT_FALSE(game::UISTATEFromName(name)) << name;
  EXPECT_STREQ(game::UISTATEName(static_cast<UISTATE>(game::UISTATE_NAMES.size())), "MENU");
}

}  // namespace

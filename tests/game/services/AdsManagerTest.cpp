/*
 * Drives the ad notifications by hand and checks that they only set flags, which a later frame
 * turns into the earned or cancelled action.
 */
#include "game/services/AdsManager.hpp"

#include <gtest/gtest.h>

#include "ServicesFixture.hpp"

namespace servicestest {
namespace {

TEST_F(ServicesFixture, TheOlderAdsManagerTurnsNotificationsIntoActionsOnTheNextFrame) {
  auto* manager = runtime->CreateObject("AdsManager")->AddComponent<game::AdsManager>();
  int earned = 0;
  int cancelled = 0;
  manager->actionEarnReward = [&] { ++earned; };
  manager->actionCancelReward = [&] { ++cancelled; };
  const game::AdEventArgs args;

  // Reward and close arrive within one frame; the reward wins and the cancel action must not run.
  manager->HandleUserEarnedReward(nullptr, args);
  manager->HandleRewardedOnAdClosed(nullptr, args);
  EXPECT_EQ(earned, 0);  // not inside the notification
  Frames(1);
  EXPECT_EQ(earned, 1);

  manager->HandleRewardedOnAdClosed(nullptr, args);  // closed without a reward
  // A second frame would expose flags left set, as the cancel action would then run twice.
  Frames(2);
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(manager->claimRewarded || manager->closeRewarded || manager->adsClosed);
  EXPECT_FALSE(manager->IsLoadedInterstitial());
  EXPECT_TRUE(manager->IsRewardedVideoReady());
}

}  // namespace
}  // namespace servicestest

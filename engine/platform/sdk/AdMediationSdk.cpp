/*
 * Acts out an ad SDK with simulated loads and shows, recording the calls the game makes. A load
 * waits in pending_ until Update has moved now_ to its due time, and answer_ then decides whether
 * it succeeds. At most one interstitial or rewarded video sits in showing_, where Click,
 * GrantReward and Close act on it; the banner has its own state. Interstitial and banner loads
 * asked for before Init are held back until it runs, while rewarded loads start by themselves from
 * Init, Close and SetReady.
 */
#include "engine/platform/sdk/AdMediationSdk.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

const char* UnitName(AdUnitKind kind) {
  switch (kind) {
    case AdUnitKind::REWARDED_VIDEO:
      return "REWARDED_VIDEO";
    case AdUnitKind::INTERSTITIAL:
      return "INTERSTITIAL";
    case AdUnitKind::OFFERWALL:
      return "OFFERWALL";
    case AdUnitKind::BANNER:
      return "BANNER";
  }
  return "UNKNOWN";
}

// Clock sums of many frame deltas may land a hair before a due time.
constexpr double DUE_TOLERANCE = 1e-9;

}  // namespace

// The first placement doubles as the fallback for unknown names, so placements_ must not become
// empty: front() is called on it without a test.
AdMediationSdk::AdMediationSdk() : calls_("ads"), placements_{{DEFAULT_PLACEMENT, "Reward", 1}} {}

AdMediationSdk* AdMediationSdk::Current() {
  // Null when there is no current runtime, so callers have to test the result.
  return Runtime::HasCurrent() ? Runtime::Current().GetSystem<AdMediationSdk>() : nullptr;
}

void AdMediationSdk::SetConsent(bool consent) {
  calls_.Record("SetConsent", {{"consent", consent}});
}

void AdMediationSdk::SetAdaptersDebug(bool enabled) {
  calls_.Record("SetAdaptersDebug", {{"enabled", enabled}});
}

void AdMediationSdk::Init(const std::string& appKey, const std::vector<AdUnitKind>& adUnits) {
  auto units = nlohmann::ordered_json::array();
  for (AdUnitKind kind : adUnits) units.push_back(UnitName(kind));
  calls_.Record("Init", {{"adUnits", units}});
  // A repeated Init is recorded but changes nothing: the first key and unit list stay in force.
  if (initialized_) return;
  initialized_ = true;
  appKey_ = appKey;
  rewardedUnit_ = std::find(adUnits.begin(), adUnits.end(), AdUnitKind::REWARDED_VIDEO) != adUnits.end();
  // Needs initialized_ and rewardedUnit_ set first, as it returns at once without them.
  StartRewardedLoad();
  // A flag rather than a count, so several loads requested before Init end in a single load.
  if (interstitialWaitsForInit_) {
    interstitialWaitsForInit_ = false;
    StartInterstitialLoad();
  }
  if (bannerWaitsForInit_) {
    bannerWaitsForInit_ = false;
    StartBannerLoad();
  }
}

void AdMediationSdk::ValidateIntegration() {
  calls_.Record("ValidateIntegration");
  Log::Info("Ad mediation integration check: stand-in SDK, no network adapters to verify");
}

void AdMediationSdk::OnApplicationPause(bool paused) {
  calls_.Record("OnApplicationPause", {{"paused", paused}});
  paused_ = paused;
}

void AdMediationSdk::LoadInterstitial() {
  calls_.Record("LoadInterstitial");
  if (initialized_)
    StartInterstitialLoad();
  else
    interstitialWaitsForInit_ = true;
}

void AdMediationSdk::ShowInterstitial() {
  calls_.Record("ShowInterstitial");
  ShowInterstitialAd("");
}

void AdMediationSdk::ShowInterstitial(const std::string& placementName) {
  calls_.Record("ShowInterstitial", {{"placement", placementName}});
  ShowInterstitialAd(placementName);
}

void AdMediationSdk::ShouldTrackNetworkState(bool track) {
  calls_.Record("ShouldTrackNetworkState", {{"track", track}});
}

void AdMediationSdk::ShowRewardedVideo() {
  calls_.Record("ShowRewardedVideo");
  ShowRewarded(DEFAULT_PLACEMENT);
}

void AdMediationSdk::ShowRewardedVideo(const std::string& placementName) {
  calls_.Record("ShowRewardedVideo", {{"placement", placementName}});
  ShowRewarded(placementName);
}

std::optional<AdPlacementInfo> AdMediationSdk::GetPlacementInfo(const std::string& placementName) const {
  for (const auto& p : placements_)
    if (p.placementName == placementName) return p;
  return std::nullopt;
}

void AdMediationSdk::LoadBanner(AdSize size, AdPosition position) {
  calls_.Record("LoadBanner", {{"width", size.width},
                               {"height", size.height},
                               {"position", position == AdPosition::TOP ? "TOP" : "BOTTOM"}});
  // Taken over even while an earlier banner load is running; that load then serves the latest size
  // and position.
  banner_.size = size;
  banner_.position = position;
  if (initialized_)
    StartBannerLoad();
  else
    bannerWaitsForInit_ = true;
}

void AdMediationSdk::HideBanner() {
  calls_.Record("HideBanner");
  // The loaded flag stays as it is, so DisplayBanner needs no new load.
  banner_.hidden = true;
}

void AdMediationSdk::DisplayBanner() {
  calls_.Record("DisplayBanner");
  banner_.hidden = false;
}

void AdMediationSdk::SetReady(bool ready) {
  // Loads read answer_ when they come due, so a change here also decides those already under way.
  answer_ = ready ? Answer::READY : Answer::UNREADY;
  if (ready) {
    StartRewardedLoad();
    return;
  }
  // A loaded interstitial is withdrawn without an event, whereas losing the rewarded video is
  // announced through SetAvailability.
  if (interstitial_ == Interstitial::READY) interstitial_ = Interstitial::NONE;
  SetAvailability(false);
}

void AdMediationSdk::Fail(int code) {
  // Loaded ads stay loaded, but ShowError refuses every show while this answer is set.
  answer_ = Answer::FAIL;
  failCode_ = code;
}

bool AdMediationSdk::GrantReward() {
  // The rewarded flag limits each video to one reward, whether the countdown or a direct call
  // grants it.
  if (!showing_ || showing_->kind != AdKind::REWARDED_VIDEO || showing_->rewarded) return false;
  showing_->rewarded = true;
  showing_->countdown = 0.0;
  AdPlacementInfo info = GetPlacementInfo(showing_->placement).value_or(placements_.front());
  Raise([this] { onRewardedVideoAdEnded(); });
  Raise([this, info] { onRewardedVideoAdRewarded(info); });
  return true;
}

bool AdMediationSdk::Close() {
  if (!showing_) return false;
  // Copied because the reset below destroys the showing ad. Closing a video before its reward is
  // granted raises no reward event.
  AdKind kind = showing_->kind;
  showing_.reset();
  if (kind == AdKind::INTERSTITIAL) {
    Raise([this] { onInterstitialAdClosed(); });
  } else {
    Raise([this] { onRewardedVideoAdClosed(); });
    Raise([this] { StartRewardedLoad(); });  // after the shown video has left availability
  }
  return true;
}

bool AdMediationSdk::Click() {
  if (!showing_) return false;
  if (showing_->kind == AdKind::INTERSTITIAL) {
    Raise([this] { onInterstitialAdClicked(); });
  } else {
    AdPlacementInfo info = GetPlacementInfo(showing_->placement).value_or(placements_.front());
    Raise([this, info] { onRewardedVideoAdClicked(info); });
  }
  return true;
}

bool AdMediationSdk::ClickBanner() {
  if (!banner_.Visible()) return false;
  // The advertiser's page opens outside the game, and the player comes back.
  Raise([this] { onBannerAdClicked(); });
  Raise([this] { onBannerAdScreenPresented(); });
  Raise([this] { onBannerAdLeftApplication(); });
  Raise([this] { onBannerAdScreenDismissed(); });
  return true;
}

void AdMediationSdk::Update(double realDelta) {
  now_ += realDelta;
  if (showing_ && showing_->kind == AdKind::REWARDED_VIDEO && !showing_->rewarded) {
    // The clamp makes the countdown end at exactly 0.0, which the equality test below relies on:
    // 0.3 s left and a frame of 0.5 s give 0.0, not -0.2.
    showing_->countdown = std::max(0.0, showing_->countdown - realDelta);
    if (showing_->countdown == 0.0 && autoReward_) GrantReward();
  }
  // Earliest first, in the order they were queued; what a handler queues for now runs too.
  for (;;) {
    auto next = pending_.end();
    // The strict comparison keeps queue order among equal due times: entries due at 1.0, 0.5 and
    // 0.5 run second, third, first.
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
      if (it->due <= now_ + DUE_TOLERANCE && (next == pending_.end() || it->due < next->due)) next = it;
    if (next == pending_.end()) break;
    // Moved out and erased before it runs, because the callback may itself add to pending_; the
    // search then starts afresh.
    auto run = std::move(next->run);
    pending_.erase(next);
    run();
  }
}

void AdMediationSdk::Animate() {
  if (Runtime::HasCurrent()) Update(Runtime::Current().GetClock().unscaledDeltaTime);
}

void AdMediationSdk::After(double delay, std::function<void()> run) {
  pending_.push_back({now_ + delay, std::move(run)});
}

AdError AdMediationSdk::LoadError() const {
  if (answer_ == Answer::FAIL) return {failCode_, "Load failed with code " + std::to_string(failCode_)};
  return {NO_FILL, "No fill"};
}

std::optional<AdError> AdMediationSdk::ShowError(bool adReady) const {
  // The order decides which error is told: a configured failure hides a show in progress, which in
  // turn hides a missing ad.
  if (answer_ == Answer::FAIL)
    return AdError{failCode_, "Show failed with code " + std::to_string(failCode_)};
  if (showing_) return AdError{SHOW_IN_PROGRESS, "An ad is already showing"};
  if (!adReady) return AdError{NO_ADS_TO_SHOW, "No ads to show"};
  return std::nullopt;
}

void AdMediationSdk::StartInterstitialLoad() {
  // An interstitial that is already loaded is announced again instead of loaded again, and a load
  // under way answers repeated requests with its one event.
  if (interstitial_ == Interstitial::READY) {
    Raise([this] { onInterstitialAdReady(); });
    return;
  }
  if (interstitial_ == Interstitial::LOADING) return;
  interstitial_ = Interstitial::LOADING;
  After(LOAD_DELAY, [this] {
    if (interstitial_ != Interstitial::LOADING) return;
    if (answer_ == Answer::READY) {
      interstitial_ = Interstitial::READY;
      onInterstitialAdReady();
    } else {
      interstitial_ = Interstitial::NONE;
      onInterstitialAdLoadFailed(LoadError());
    }
  });
}

void AdMediationSdk::StartBannerLoad() {
  if (bannerLoading_) return;
  bannerLoading_ = true;
  After(LOAD_DELAY, [this] {
    bannerLoading_ = false;
    if (answer_ == Answer::READY) {
      banner_.loaded = true;
      onBannerAdLoaded();
    } else {
      // The loaded flag is not cleared, so a banner from an earlier load survives a failed reload.
      onBannerAdLoadFailed(LoadError());
    }
  });
}

void AdMediationSdk::StartRewardedLoad() {
  bool videoShowing = showing_ && showing_->kind == AdKind::REWARDED_VIDEO;
  // A showing video blocks the load because Close starts the next one.
  if (!initialized_ || !rewardedUnit_ || rewardedLoading_ || rewardedAvailable_ || videoShowing) return;
  rewardedLoading_ = true;
  After(LOAD_DELAY, [this] {
    rewardedLoading_ = false;
    // A failed load raises no event here; availability stays false until SetReady or Close leads
    // to another attempt.
    if (answer_ == Answer::READY) SetAvailability(true);
  });
}

void AdMediationSdk::SetAvailability(bool available) {
  if (available == rewardedAvailable_) return;
  rewardedAvailable_ = available;
  // The value is captured, so the event reports this change even if the flag has changed again by
  // then.
  Raise([this, available] { onRewardedVideoAvailabilityChanged(available); });
}

void AdMediationSdk::ShowInterstitialAd(const std::string& placementName) {
  if (auto error = ShowError(interstitial_ == Interstitial::READY)) {
    Raise([this, e = *error] { onInterstitialAdShowFailed(e); });
    return;
  }
  // Showing uses the interstitial up, so the next show needs a new LoadInterstitial.
  interstitial_ = Interstitial::NONE;
  showing_ = ShowingAd{AdKind::INTERSTITIAL, placementName, 0.0, false};
  Raise([this] { onInterstitialAdOpened(); });
  Raise([this] { onInterstitialAdShowSucceeded(); });
}

void AdMediationSdk::ShowRewarded(const std::string& placementName) {
  if (auto error = ShowError(rewardedAvailable_)) {
    Raise([this, e = *error] { onRewardedVideoAdShowFailed(e); });
    return;
  }
  AdPlacementInfo info = GetPlacementInfo(placementName).value_or(placements_.front());
  // Keeps the name of the placement actually used, not the unknown one asked for, so clicks and
  // the reward report the same placement.
  showing_ = ShowingAd{AdKind::REWARDED_VIDEO, info.placementName, REWARDED_LENGTH, false};
  // The video is withdrawn from availability when it opens, not inside this call.
  Raise([this] { onRewardedVideoAdOpened(); });
  Raise([this] {
    // SetReady(false) may have withdrawn the video already, and the same change must not be
    // reported twice.
    if (!rewardedAvailable_) return;
    rewardedAvailable_ = false;
    onRewardedVideoAvailabilityChanged(false);
  });
  Raise([this] { onRewardedVideoAdStarted(); });
}

}  // namespace engine

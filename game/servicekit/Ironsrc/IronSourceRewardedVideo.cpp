/*
 * Passes rewarded-video requests to the ad-mediation SDK and relays what comes back: analytics
 * events through LogVideoAds, listener calls through SafeInvolke, and plain development logs.
 * OnFirstFrame attaches the handlers and OnDestroy detaches them from the same SDK, held in sdk_.
 * Show requests and placement queries look up the current SDK for themselves and do not depend on
 * sdk_. The reward, the close and the end of the video are separate SDK events, each with its own
 * handler.
 */
#include "game/servicekit/Ironsrc/IronSourceRewardedVideo.hpp"

#include "engine/core/Log.hpp"
#include "game/servicekit/Core/Analytics/IAnalytics.hpp"
#include "game/servicekit/Core/Analytics/VideoAdsEventTypes.hpp"
#include "game/servicekit/Core/Bootstrap.hpp"
#include "game/servicekit/Core/Development.hpp"
#include "game/servicekit/Ironsrc/SafeInvolke.hpp"

namespace Velimoro::PylonKit::Ironsrc {

using Core::Development;
using Core::LogType;
using Core::Analytics::VideoAdsEventTypes;

void IronSourceRewardedVideo::ShowRewardedVideo() {
  LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_SHOW_READY);
  auto* sdk = engine::AdMediationSdk::Current();
  if (sdk) sdk->ShowRewardedVideo();
  if (!sdk || !sdk->IsRewardedVideoAvailable()) LogNotAvailable();
}

void IronSourceRewardedVideo::ShowRewardedVideo(const Core::AdUnits::AdPlacement& adPlacement) {
  // Marks the request, before availability is known: a request with no video available logs
  // EVENT_VIDEOADS_SHOW_READY and then EVENT_VIDEOADS_SHOW_NOTREADY.
  LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_SHOW_READY);
  auto* sdk = engine::AdMediationSdk::Current();
  // Asks the SDK directly instead of reading availability_, which only reflects the last reported
  // change. A missing SDK is treated like a missing video.
  if (sdk && sdk->IsRewardedVideoAvailable())
    sdk->ShowRewardedVideo(adPlacement.PlacementName);
  else
    LogNotAvailable();
}

void IronSourceRewardedVideo::LogVideoAds(std::string_view eventName) {
  // Looked up for each event; with no provider the event is dropped with an error in the log, and
  // the caller carries on to show the video or call its listeners.
  auto* provider = Core::Bootstrap::GetService<Core::Analytics::IAnalytics>();
  if (!provider) {
    engine::Log::Error("Missing an analytics provider");
    return;
  }
  // Carries the same context values as the interstitial events plus "type", all read at the moment
  // of sending.
  provider->LogEvent(eventName, {{"song_id", m_context.SongId()},
                                 {"song_name", m_context.SongName()},
                                 {"screen", m_context.Screen()},
                                 {"level", m_context.Level()},
                                 {"type", m_context.Type()}});
}

std::optional<Core::AdUnits::AdPlacement> IronSourceRewardedVideo::GetPlacement(
    std::string_view placementName) {
  auto* sdk = engine::AdMediationSdk::Current();
  auto info = sdk ? sdk->GetPlacementInfo(std::string(placementName)) : std::nullopt;
  // Empty both when there is no SDK and when the SDK returns no information for the name, so
  // callers cannot tell the two apart.
  if (!info) return std::nullopt;
  // Translates to the kit's own type, which keeps the SDK's placement type out of the interface.
  return Core::AdUnits::AdPlacement{info->placementName, info->rewardName, info->rewardAmount};
}

void IronSourceRewardedVideo::OnFirstFrame() {
  sdk_ = engine::AdMediationSdk::Current();
  // Without an SDK at this point the unit stays detached, since nothing here tries again later.
  // Availability then keeps its initial false.
  if (!sdk_) return;
  sdk_->ShouldTrackNetworkState(true);
  // Every handler attached here must also be removed in OnDestroy, or the SDK would keep a
  // reference to a destroyed unit.
  sdk_->onRewardedVideoAdOpened += {this, &IronSourceRewardedVideo::RewardedVideoAdOpenedEvent};
  sdk_->onRewardedVideoAdClosed += {this, &IronSourceRewardedVideo::RewardedVideoAdClosedEvent};
  sdk_->onRewardedVideoAvailabilityChanged +=
      {this, &IronSourceRewardedVideo::RewardedVideoAvailabilityChangedEvent};
  sdk_->onRewardedVideoAdStarted += {this, &IronSourceRewardedVideo::RewardedVideoAdStartedEvent};
  sdk_->onRewardedVideoAdEnded += {this, &IronSourceRewardedVideo::RewardedVideoAdEndedEvent};
  sdk_->onRewardedVideoAdRewarded += {this, &IronSourceRewardedVideo::RewardedVideoAdRewardedEvent};
  sdk_->onRewardedVideoAdShowFailed += {this, &IronSourceRewardedVideo::RewardedVideoAdShowFailedEvent};
  sdk_->onRewardedVideoAdClicked += {this, &IronSourceRewardedVideo::RewardedVideoAdClickedEvent};
}

void IronSourceRewardedVideo::OnDestroy() {
  // Also covers a unit destroyed before its first frame, which never attached anything.
  if (!sdk_) return;
  sdk_->onRewardedVideoAdOpened -= {this, &IronSourceRewardedVideo::RewardedVideoAdOpenedEvent};
  sdk_->onRewardedVideoAdClosed -= {this, &IronSourceRewardedVideo::RewardedVideoAdClosedEvent};
  sdk_->onRewardedVideoAvailabilityChanged -=
      {this, &IronSourceRewardedVideo::RewardedVideoAvailabilityChangedEvent};
  sdk_->onRewardedVideoAdStarted -= {this, &IronSourceRewardedVideo::RewardedVideoAdStartedEvent};
  sdk_->onRewardedVideoAdEnded -= {this, &IronSourceRewardedVideo::RewardedVideoAdEndedEvent};
  sdk_->onRewardedVideoAdRewarded -= {this, &IronSourceRewardedVideo::RewardedVideoAdRewardedEvent};
  sdk_->onRewardedVideoAdShowFailed -= {this, &IronSourceRewardedVideo::RewardedVideoAdShowFailedEvent};
  sdk_->onRewardedVideoAdClicked -= {this, &IronSourceRewardedVideo::RewardedVideoAdClickedEvent};
  sdk_ = nullptr;
}

void IronSourceRewardedVideo::RewardedVideoAdOpenedEvent() {
  // The opening of the ad is what counts as a show; ShowRewardedVideo logs only the request.
  LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_SHOW);
  SafeInvolke(opened_);
}

void IronSourceRewardedVideo::RewardedVideoAdClosedEvent() {
  // Raises the listener event alone; the finish is logged by the ended handler.
  SafeInvolke(closed_);
}

void IronSourceRewardedVideo::RewardedVideoAvailabilityChangedEvent(bool available) {
  // The only place that changes the flag. Listeners are not notified, so the game has to poll
  // RewardedVideoAvailability(), which is false until the first report.
  availability_ = available;
  Development::Log(std::string("IronSourceRewardedVideo: RewardedVideoAvailabilityChangedEvent: ") +
                       (available ? "True" : "False"),
                   LogType::INFO);
}

void IronSourceRewardedVideo::RewardedVideoAdStartedEvent() {
  Development::Log("IronSourceRewardedVideo: RewardedVideoAdStartedEvent", LogType::INFO);
}

void IronSourceRewardedVideo::RewardedVideoAdEndedEvent() {
  LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_FINISH);
}

void IronSourceRewardedVideo::RewardedVideoAdRewardedEvent(const engine::AdPlacementInfo& placement) {
  Development::Log("IronSourceRewardedVideo: RewardedVideoAdRewardedEvent", LogType::INFO);
  // The reward is passed on exactly as the SDK reports it, with no analytics event of its own. An
  // exception in the listener is logged and goes no further, so the grant is not attempted again
  // from here.
  SafeInvolke(rewarded_, placement.placementName, placement.rewardName, placement.rewardAmount);
}

void IronSourceRewardedVideo::RewardedVideoAdShowFailedEvent(const engine::AdError& error) {
  LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_SHOW_FAILED);
  // Listeners get the description only, and the same event whatever the error code.
  SafeInvolke(showFailed_, error.description);
}

void IronSourceRewardedVideo::RewardedVideoAdClickedEvent(const engine::AdPlacementInfo&) {
  // The clicked placement is ignored; the event is described by the unit's context, like the
  // others.
  LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_CLICK);
}

void IronSourceRewardedVideo::LogNotAvailable() {
  // Shared by both show methods, and also reached when there is no SDK at all.
  LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_SHOW_NOTREADY);
  engine::Log::Info("IronSourceRewardedVideo: the SDK's rewarded video availability check returned False");
}

}  // namespace Velimoro::PylonKit::Ironsrc

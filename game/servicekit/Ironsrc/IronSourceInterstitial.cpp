/*
 * Passes interstitial requests to the ad-mediation SDK and turns the SDK's answers into analytics
 * events and listener calls. Requests look up the current SDK each time and do nothing more when
 * there is none. Answers arrive through the handlers attached in OnEnable, which report to
 * LogFullAds, to the unit's own events through SafeInvolke, or to both. The pointer kept in sdk_
 * ties OnDisable to the very SDK that OnEnable attached to.
 */
#include "game/servicekit/Ironsrc/IronSourceInterstitial.hpp"

#include "engine/core/Log.hpp"
#include "game/servicekit/Core/Analytics/FullAdsTypes.hpp"
#include "game/servicekit/Core/Analytics/IAnalytics.hpp"
#include "game/servicekit/Core/Bootstrap.hpp"
#include "game/servicekit/Ironsrc/SafeInvolke.hpp"

namespace Velimoro::PylonKit::Ironsrc {

using Core::Analytics::FullAdsTypes;

void IronSourceInterstitial::LoadInterstitial() {
  // Counts the request itself, before the SDK is looked up; the outcome is logged later by the
  // ready or load-failed handler.
  LogFullAds(FullAdsTypes::EVENT_FULLADS_REQUEST);
  if (auto* sdk = engine::AdMediationSdk::Current()) sdk->LoadInterstitial();
}

void IronSourceInterstitial::ShowInterstitial() {
  if (auto* sdk = engine::AdMediationSdk::Current()) sdk->ShowInterstitial();
}

void IronSourceInterstitial::ShowInterstitial(std::string_view placementName) {
  if (auto* sdk = engine::AdMediationSdk::Current()) sdk->ShowInterstitial(std::string(placementName));
}

void IronSourceInterstitial::LogFullAds(std::string_view eventName) {
  // The provider is looked up for each event, so one that becomes available later is picked up
  // without any rewiring here. With no provider the event is dropped with a warning and the ad
  // flow goes on.
  auto* provider = Core::Bootstrap::GetService<Core::Analytics::IAnalytics>();
  if (!provider) {
    engine::Log::Warning("Missing an analytics provider");
    return;
  }
  // The context is read when the event is sent, not when the ad was requested: if the song changes
  // between load and close, the two events carry different songs.
  provider->LogEvent(eventName, {{"song_id", m_context.SongId()},
                                 {"song_name", m_context.SongName()},
                                 {"screen", m_context.Screen()},
                                 {"level", m_context.Level()}});
}

bool IronSourceInterstitial::IsInterstitialReady() const {
  auto* sdk = engine::AdMediationSdk::Current();
  // No SDK counts as not ready.
  return sdk && sdk->IsInterstitialReady();
}

void IronSourceInterstitial::OnEnable() {
  sdk_ = engine::AdMediationSdk::Current();
  if (!sdk_) return;
  // Each subscription here needs its counterpart in OnDisable, with the same object and method;
  // one left behind would let the SDK call a disabled or destroyed unit.
  sdk_->onInterstitialAdReady += {this, &IronSourceInterstitial::InterstitialAdReadyEvent};
  sdk_->onInterstitialAdLoadFailed += {this, &IronSourceInterstitial::InterstitialAdLoadFailedEvent};
  sdk_->onInterstitialAdShowSucceeded += {this, &IronSourceInterstitial::InterstitialAdShowSucceededEvent};
  sdk_->onInterstitialAdShowFailed += {this, &IronSourceInterstitial::InterstitialAdShowFailedEvent};
  sdk_->onInterstitialAdClicked += {this, &IronSourceInterstitial::InterstitialAdClickedEvent};
  sdk_->onInterstitialAdOpened += {this, &IronSourceInterstitial::InterstitialAdOpenedEvent};
  sdk_->onInterstitialAdClosed += {this, &IronSourceInterstitial::InterstitialAdClosedEvent};
}

void IronSourceInterstitial::OnDisable() {
  // Nothing was attached when OnEnable found no SDK.
  if (!sdk_) return;
  sdk_->onInterstitialAdReady -= {this, &IronSourceInterstitial::InterstitialAdReadyEvent};
  sdk_->onInterstitialAdLoadFailed -= {this, &IronSourceInterstitial::InterstitialAdLoadFailedEvent};
  sdk_->onInterstitialAdShowSucceeded -= {this, &IronSourceInterstitial::InterstitialAdShowSucceededEvent};
  sdk_->onInterstitialAdShowFailed -= {this, &IronSourceInterstitial::InterstitialAdShowFailedEvent};
  sdk_->onInterstitialAdClicked -= {this, &IronSourceInterstitial::InterstitialAdClickedEvent};
  sdk_->onInterstitialAdOpened -= {this, &IronSourceInterstitial::InterstitialAdOpenedEvent};
  sdk_->onInterstitialAdClosed -= {this, &IronSourceInterstitial::InterstitialAdClosedEvent};
  // Makes a repeated OnDisable a no-op until the next OnEnable.
  sdk_ = nullptr;
}

void IronSourceInterstitial::InterstitialAdReadyEvent() {
  // A listener that throws does not stop the analytics event below, because SafeInvolke catches
  // the exception.
  SafeInvolke(ready_);
  LogFullAds(FullAdsTypes::EVENT_FULLADS_REQUEST_SUCCESS);
}

void IronSourceInterstitial::InterstitialAdLoadFailedEvent(const engine::AdError& error) {
  LogFullAds(FullAdsTypes::EVENT_FULLADS_REQUEST_FAILED);
  // Listeners get the description alone; the error code stays inside the unit.
  SafeInvolke(loadFailed_, error.description);
}

void IronSourceInterstitial::InterstitialAdShowSucceededEvent() {
  SafeInvolke(showSucceeded_);
  LogFullAds(FullAdsTypes::EVENT_FULLADS_SHOW);
}

void IronSourceInterstitial::InterstitialAdShowFailedEvent(const engine::AdError& error) {
  // The code picks the analytics event only: 509 is logged as not ready, any other value, say 510,
  // as a failed show. Listeners are told of the failure in both cases.
  LogFullAds(error.code == NO_ADS_TO_SHOW ? FullAdsTypes::EVENT_FULLADS_SHOW_NOTREADY
                                          : FullAdsTypes::EVENT_FULLADS_SHOW_FAILED);
  SafeInvolke(showFailed_, error.description);
}

void IronSourceInterstitial::InterstitialAdClickedEvent() {
  // Clicks go to analytics alone; the unit has no click event for listeners.
  LogFullAds(FullAdsTypes::EVENT_FULLADS_CLICK);
}

// Attached but without effect: the show is logged when the SDK reports that it succeeded, not when
// the ad opens.
void IronSourceInterstitial::InterstitialAdOpenedEvent() {}

void IronSourceInterstitial::InterstitialAdClosedEvent() {
  LogFullAds(FullAdsTypes::EVENT_FULLADS_FINISH);
  SafeInvolke(closed_);
}

}  // namespace Velimoro::PylonKit::Ironsrc

/*
 * Passes banner requests to the ad-mediation SDK and logs the banner events it reports. Loading,
 * hiding and showing look up the current SDK on each call and keep no record of the banner's
 * state. The handlers attached in OnFirstFrame write development logs, and two of them also send
 * analytics events through Send. OnDestroy detaches them from the SDK remembered in sdk_.
 */
#include "game/servicekit/Ironsrc/IronsourceBanner.hpp"

#include "game/servicekit/Core/Analytics/IAnalytics.hpp"
#include "game/servicekit/Core/Bootstrap.hpp"
#include "game/servicekit/Core/Development.hpp"

namespace Velimoro::PylonKit::Ironsrc {

using Core::Development;
using Core::LogType;

void IronsourceBanner::LoadBanner(Core::AdUnits::BannerPosition position) {
  Development::Log(std::string("LoadBanner ") + Core::AdUnits::BannerPositionName(position), LogType::INFO);
  // Sent for the request, before the SDK is looked up and whatever the result of the load.
  Send(EVENT_BANNER_ADS_SHOW);
  if (auto* sdk = engine::AdMediationSdk::Current())
    sdk->LoadBanner(engine::STANDARD_BANNER, position == Core::AdUnits::BannerPosition::TOP
                                                 ? engine::AdPosition::TOP
                                                 : engine::AdPosition::BOTTOM);
}

void IronsourceBanner::HideBanner() {
  // Does nothing without an SDK, and the request is not remembered for later.
  if (auto* sdk = engine::AdMediationSdk::Current()) sdk->HideBanner();
}

void IronsourceBanner::ShowBanner() {
  if (auto* sdk = engine::AdMediationSdk::Current()) sdk->DisplayBanner();
}

void IronsourceBanner::OnFirstFrame() {
  sdk_ = engine::AdMediationSdk::Current();
  // A unit that finds no SDK on its first frame stays without banner events, though its load, hide
  // and show calls still look for one.
  if (!sdk_) return;
  sdk_->onBannerAdLoaded += {this, &IronsourceBanner::BannerAdLoadedEvent};
  sdk_->onBannerAdLoadFailed += {this, &IronsourceBanner::BannerAdLoadFailedEvent};
  sdk_->onBannerAdClicked += {this, &IronsourceBanner::BannerAdClickedEvent};
  sdk_->onBannerAdScreenPresented += {this, &IronsourceBanner::BannerAdScreenPresentedEvent};
  sdk_->onBannerAdScreenDismissed += {this, &IronsourceBanner::BannerAdScreenDismissedEvent};
  sdk_->onBannerAdLeftApplication += {this, &IronsourceBanner::BannerAdLeftApplicationEvent};
}

void IronsourceBanner::OnDestroy() {
  // Reached with null when the first frame never came or found no SDK.
  if (!sdk_) return;
  // The list must mirror the one in OnFirstFrame, so that the SDK holds no handler of a destroyed
  // unit.
  sdk_->onBannerAdLoaded -= {this, &IronsourceBanner::BannerAdLoadedEvent};
  sdk_->onBannerAdLoadFailed -= {this, &IronsourceBanner::BannerAdLoadFailedEvent};
  sdk_->onBannerAdClicked -= {this, &IronsourceBanner::BannerAdClickedEvent};
  sdk_->onBannerAdScreenPresented -= {this, &IronsourceBanner::BannerAdScreenPresentedEvent};
  sdk_->onBannerAdScreenDismissed -= {this, &IronsourceBanner::BannerAdScreenDismissedEvent};
  sdk_->onBannerAdLeftApplication -= {this, &IronsourceBanner::BannerAdLeftApplicationEvent};
  sdk_ = nullptr;
}

void IronsourceBanner::BannerAdLoadedEvent() {
  Development::Log("BannerAdLoadedEvent", LogType::INFO);
}

void IronsourceBanner::BannerAdLoadFailedEvent(const engine::AdError& error) {
  // A failed load is only logged: there is no retry and no analytics event here.
  Development::Log("BannerAdLoadFailedEvent " + error.description, LogType::INFO);
}

void IronsourceBanner::BannerAdClickedEvent() {
  Development::Log("BannerAdClickedEvent", LogType::INFO);
  Send(EVENT_BANNER_CLICK);
}

void IronsourceBanner::BannerAdScreenPresentedEvent() {
  Development::Log("BannerAdScreenPresentedEvent", LogType::INFO);
  // Uses the same event name as LoadBanner, so the name alone does not tell a request from a
  // presented screen.
  Send(EVENT_BANNER_ADS_SHOW);
}

void IronsourceBanner::BannerAdScreenDismissedEvent() {
  Development::Log("BannerAdScreenDismissedEvent", LogType::INFO);
}

void IronsourceBanner::BannerAdLeftApplicationEvent() {
  Development::Log("BannerAdLeftApplicationEvent", LogType::INFO);
}

void IronsourceBanner::Send(const std::string& eventName) {
  // A missing provider drops the event silently, unlike in the other two ad units, which log it.
  if (auto* provider = Core::Bootstrap::GetService<Core::Analytics::IAnalytics>())
    provider->LogEvent(eventName);
}

}  // namespace Velimoro::PylonKit::Ironsrc

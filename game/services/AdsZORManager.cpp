/*
 * Connects the game to the rewarded, interstitial and banner units, looking the unit up again for
 * each operation instead of keeping a pointer, so a missing unit turns that operation into a
 * no-op. The first frame attaches the handlers, requests an interstitial and loads the bottom
 * banner. Shows only start an ad; the outcome comes back through the unit's events, which run the
 * stored reward actions or lift the interstitial mute and request the next ad. OnDestroy detaches
 * the same handlers, because they carry a pointer to this component.
 */
#include "game/services/AdsZORManager.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>

#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "game/core/KVX.hpp"
#include "game/servicekit/Core/AdUnits/IBannerAds.hpp"
#include "game/servicekit/Core/AdUnits/IInterstitialAds.hpp"
#include "game/servicekit/Core/AdUnits/IVideoAds.hpp"
#include "game/servicekit/Core/Bootstrap.hpp"
#include "game/servicekit/Core/Utils.hpp"

namespace game {
namespace {

namespace kit = Velimoro::PylonKit::Core;
using kit::AdUnits::IBannerAds;
using kit::AdUnits::IInterstitialAds;
using kit::AdUnits::IVideoAds;

IVideoAds* VideoUnit() {
  return kit::Bootstrap::GetService<IVideoAds>();
}
IInterstitialAds* InterstitialUnit() {
  return kit::Bootstrap::GetService<IInterstitialAds>();
}
IBannerAds* BannerUnit() {
  return kit::Bootstrap::GetService<IBannerAds>();
}

// A service object's text form: a component as "object (Kit.Class)", a plain object as its class;
// nothing as empty text.
template <class Contract>
std::string ServiceText(Contract* unit) {
  // The null test must come first: typeid on a dereferenced null pointer throws std::bad_typeid.
  if (!unit) return "";
  // Dereferencing gives the dynamic type, so the text names the concrete ad unit and not the
  // contract it was fetched by.
  std::type_index type(typeid(*unit));
  std::string name;
  if (const kit::TypeEntry* entry = kit::Utils::TypeOf(type)) {
    name = entry->fullName;
  } else {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer that the caller owns, hence std::free as the
    // deleter. If demangling fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    name = status == 0 && demangled ? demangled.get() : type.name();
  }
  // A contract need not derive from Component, so this is a cross-cast from one base of the object
  // to another; it gives null for a plain object, which is then described by its class name alone.
  if (auto* component = dynamic_cast<engine::Component*>(unit); component && component->GetObject())
    return component->GetObject()->name + " (" + name + ")";
  return name;
}

// A missing unit counts as no video, so a true result also tells the caller that the pointer may
// be dereferenced.
bool VideoAvailable(const IVideoAds* unit) {
  return unit && unit->RewardedVideoAvailability();
}

// The hook is tested first because calling an empty std::function throws std::bad_function_call.
void MuteForAds() {
  if (AdsZORManager::soundMutedForAds) AdsZORManager::soundMutedForAds();
}

void MuteForInterstitial(bool value) {
  if (AdsZORManager::soundMutedForInterstitial) AdsZORManager::soundMutedForInterstitial(value);
}

}  // namespace

void AdsZORManager::OnFirstFrame() {
  LoadVideoAds();
  LoadIntersitital();
  LoadBanner();
}

// Requests no video, only attaches the handlers. It runs at the first frame and again whenever
// ShowRewardedVideo or CheckRewardedVideo finds no video, so the same handlers can be passed to
// AddOnce many times.
void AdsZORManager::LoadVideoAds() {
  IVideoAds* unit = VideoUnit();
  KVX::Log("LoadVideoAds: service RewardVideoAvailability" + KVX::Text(VideoAvailable(unit)));
  if (!unit) return;
  unit->onVideoAdRewardedEvent().AddOnce({this, &AdsZORManager::VideoAdRewardedEvent});
  unit->onVideoAdsClosedEvent().AddOnce({this, &AdsZORManager::VideoAdsClosedEvent});
  unit->onVideoAdShowFailedEvent().AddOnce({this, &AdsZORManager::VideoAdsFailedEvent});
}

void AdsZORManager::LoadIntersitital() {
  IInterstitialAds* unit = InterstitialUnit();
  if (!unit) return;
  unit->LoadInterstitial();
  KVX::Log("LoadIntersitital: service isInterstitialReady" + KVX::Text(unit->IsInterstitialReady()));
  unit->onInterstitialAdClosedEvent().AddOnce({this, &AdsZORManager::IntersitialClosed});
  unit->onInterstitialAdShowSucceededEvent().AddOnce({this, &AdsZORManager::IntersitialSuccess});
  unit->onInterstitialAdShowFailedEvent().AddOnce({this, &AdsZORManager::IntersitialFailed});
}

void AdsZORManager::LoadBanner() {
  IBannerAds* unit = BannerUnit();
  KVX::Log("LoadBanner: service " + ServiceText(unit));
  if (unit) unit->LoadBanner(kit::AdUnits::BannerPosition::BOTTOM);
}

void AdsZORManager::ShowRewardedVideo(std::function<void()> earned, std::function<void()> canceled) {
  IVideoAds* unit = VideoUnit();
  KVX::Log("ShowRewardedVideo: service RewardVideoAvailability" + KVX::Text(VideoAvailable(unit)));
  // Leaves before the actions are stored, so a refused call keeps the previous pair and drops the
  // new one.
  if (!VideoAvailable(unit)) {
    LoadVideoAds();
    return;
  }
  // Both actions are in place before the show begins, so a callback raised during it already finds
  // the new pair.
  actionEarnReward = std::move(earned);
  actionCancelReward = std::move(canceled);
  MuteForAds();
  unit->ShowRewardedVideo();
}

bool AdsZORManager::CheckRewardedVideo() {
  IVideoAds* unit = VideoUnit();
  KVX::Log("CheckRewardedVideo: service RewardVideoAvailability" + KVX::Text(VideoAvailable(unit)));
  if (VideoAvailable(unit)) return true;
  LoadVideoAds();
  return false;
}

bool AdsZORManager::FullScreenAdShowing() {
  engine::AdMediationSdk* sdk = engine::AdMediationSdk::Current();
  return sdk && sdk->Showing();
}

// The placement and reward arguments are ignored; what the player earns is decided by the action
// given to ShowRewardedVideo.
void AdsZORManager::VideoAdRewardedEvent(const std::string&, const std::string&, int) {
  KVX::Log("VideoAdRewardedEvent: service rewarded");
  if (actionEarnReward) actionEarnReward();
}

// Closing by itself runs neither action; they depend on the rewarded and failed events.
void AdsZORManager::VideoAdsClosedEvent() {
  KVX::Log("VideoAdsClosedEvent: service closed");
}

void AdsZORManager::VideoAdsFailedEvent(const std::string&) {
  if (actionCancelReward) actionCancelReward();
  KVX::Log("VideoAdsFailedEvent: service failed");
}

void AdsZORManager::HideBanner() {
  IBannerAds* unit = BannerUnit();
  if (!unit) return;
  unit->HideBanner();
  KVX::Log("HideBanner: service " + ServiceText(unit));
}

void AdsZORManager::ShowBanner() {
  IBannerAds* unit = BannerUnit();
  if (!unit) {
    // LoadBanner repeats the lookup and logs the result, with empty text for the service if it is
    // still missing.
    LoadBanner();
    return;
  }
  KVX::Log("ShowBanner: service" + ServiceText(unit));
  unit->ShowBanner();
}

void AdsZORManager::Showintersitial() {
  ++counterIntersitial;
  // The counter rises before the test, so calls 1 and 2 show nothing, call 3 does, then 6 and 9.
  if (counterIntersitial % 3 == 0) _ShowInterstitialAds();
}

void AdsZORManager::_ShowInterstitialAds() {
  IInterstitialAds* unit = InterstitialUnit();
  if (!unit) return;
  bool ready = unit->IsInterstitialReady();
  KVX::Log("_ShowInterstitialAds: service isInterstitialReady" + KVX::Text(ready));
  // Beat sounds are muted only when an ad is ready, since the matching unmute waits for
  // IntersitialClosed. Otherwise a new load is requested first; the show call follows in both
  // cases.
  if (ready) {
    MuteForInterstitial(true);
  } else {
    KVX::Log("_ShowInterstitialAds: service == NULL isInterstitialReady" +
             KVX::Text(unit->IsInterstitialReady()));
    _LoadIntersitial();
  }
  unit->ShowInterstitial();
}

void AdsZORManager::_LoadIntersitial() {
  if (IInterstitialAds* unit = InterstitialUnit()) unit->LoadInterstitial();
}

void AdsZORManager::IntersitialSuccess() {
  KVX::Log("IntersitialSuccess: service success");
}

void AdsZORManager::IntersitialFailed(const std::string&) {
  KVX::Log("IntersitialSuccess: service failed");
}

void AdsZORManager::IntersitialClosed() {
  KVX::Log("IntersitialSuccess: service closed");
  MuteForInterstitial(false);
  // Requests the next interstitial now, so it has the time until the next third result screen to
  // load.
  _LoadIntersitial();
}

void AdsZORManager::OnDestroy() {
  // Each removal must name the same object and method as its AddOnce; a handler added in a Load
  // method needs its counterpart here.
  if (IInterstitialAds* unit = InterstitialUnit()) {
    unit->onInterstitialAdClosedEvent() -= {this, &AdsZORManager::IntersitialClosed};
    unit->onInterstitialAdShowSucceededEvent() -= {this, &AdsZORManager::IntersitialSuccess};
    unit->onInterstitialAdShowFailedEvent() -= {this, &AdsZORManager::IntersitialFailed};
  }
  if (IVideoAds* unit = VideoUnit()) {
    unit->onVideoAdRewardedEvent() -= {this, &AdsZORManager::VideoAdRewardedEvent};
    unit->onVideoAdsClosedEvent() -= {this, &AdsZORManager::VideoAdsClosedEvent};
    unit->onVideoAdShowFailedEvent() -= {this, &AdsZORManager::VideoAdsFailedEvent};
  }
}

}  // namespace game

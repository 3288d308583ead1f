#pragma once
// Stand-in of the ad-mediation SDK: initialisation, consent, interstitials, rewarded videos with
// placements and a banner, with the events a real mediation SDK raises.
//
// It is a runtime system: results and events are delivered from the frame (Animate), on the main
// thread and never inside the call that caused them. A load completes LOAD_DELAY seconds of real
// time after it was asked for (and after initialisation, when asked for before it). What the
// loads and shows answer is decided by SetReady / Fail: the script's `ad ready|unready|fail CODE`
// commands headless, ready by default. A shown ad stays on screen until Close (the overlay's close
// button, or `ad close`); a rewarded video grants its reward through GrantReward (`ad reward`), or
// by itself at the end of its countdown when AutoReward is on (a person watching in the window).
// Showing() and Banner() tell a window overlay what to draw.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/RecordedCalls.hpp"

namespace engine {

struct AdError {
  int code = 0;
  std::string description;
};

// A rewarded placement and the reward it grants.
struct AdPlacementInfo {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

enum class AdUnitKind { REWARDED_VIDEO, INTERSTITIAL, OFFERWALL, BANNER };
enum class AdPosition { TOP, BOTTOM };
enum class AdKind { INTERSTITIAL, REWARDED_VIDEO };

struct AdSize {
  int width = 0;
  int height = 0;
};
inline constexpr AdSize STANDARD_BANNER{320, 50};

// The full-screen ad on screen.
struct ShowingAd {
  AdKind kind = AdKind::INTERSTITIAL;
  std::string placement;
  double countdown = 0.0;  // seconds of the rewarded video still to watch
  bool rewarded = false;   // the reward has been granted
};

struct BannerState {
  bool loaded = false;
  bool hidden = false;
  AdPosition position = AdPosition::BOTTOM;
  AdSize size = STANDARD_BANNER;
  bool Visible() const { return loaded && !hidden; }
};

class AdMediationSdk : public System {
 public:
  static constexpr int NO_ADS_TO_SHOW = 509;      // a show asked for with no ad ready
  static constexpr int NO_FILL = 510;             // no ad could be loaded
  static constexpr int SHOW_IN_PROGRESS = 520;    // a full-screen ad is already showing
  static constexpr double LOAD_DELAY = 0.5;       // seconds from a load request to its result
  static constexpr double REWARDED_LENGTH = 5.0;  // the rewarded video's countdown in seconds
  static constexpr const char* DEFAULT_PLACEMENT = "DefaultRewardedVideo";

  AdMediationSdk();

  // The stand-in of the current runtime, or null when the application runs without one.
  static AdMediationSdk* Current();

  // Set-up.
  void SetConsent(bool consent);
  void SetAdaptersDebug(bool enabled);
  // The key is kept (AppKey) but never recorded or logged.
  void Init(const std::string& appKey, const std::vector<AdUnitKind>& adUnits);
  void ValidateIntegration();
  void OnApplicationPause(bool paused);

  // Interstitials.
  void LoadInterstitial();
  bool IsInterstitialReady() const { return interstitial_ == Interstitial::READY; }
  void ShowInterstitial();
  void ShowInterstitial(const std::string& placementName);

  // Rewarded videos. A placement name the SDK does not know shows the default placement.
  void ShouldTrackNetworkState(bool track);
  void ShowRewardedVideo();
  void ShowRewardedVideo(const std::string& placementName);
  bool IsRewardedVideoAvailable() const { return rewardedAvailable_; }
  std::optional<AdPlacementInfo> GetPlacementInfo(const std::string& placementName) const;

  // The banner.
  void LoadBanner(AdSize size, AdPosition position);
  void HideBanner();
  void DisplayBanner();

  // Events.
  Event<> onInterstitialAdReady;
  Event<const AdError&> onInterstitialAdLoadFailed;
  Event<> onInterstitialAdShowSucceeded;
  Event<const AdError&> onInterstitialAdShowFailed;
  Event<> onInterstitialAdClicked;
  Event<> onInterstitialAdOpened;
  Event<> onInterstitialAdClosed;
  Event<> onRewardedVideoAdOpened;
  Event<> onRewardedVideoAdClosed;
  Event<bool> onRewardedVideoAvailabilityChanged;
  Event<> onRewardedVideoAdStarted;
  Event<> onRewardedVideoAdEnded;
  Event<const AdPlacementInfo&> onRewardedVideoAdRewarded;
  Event<const AdError&> onRewardedVideoAdShowFailed;
  Event<const AdPlacementInfo&> onRewardedVideoAdClicked;
  Event<> onBannerAdLoaded;
  Event<const AdError&> onBannerAdLoadFailed;
  Event<> onBannerAdClicked;
  Event<> onBannerAdScreenPresented;
  Event<> onBannerAdScreenDismissed;
  Event<> onBannerAdLeftApplication;

  // What loads and shows answer from now on. Ready: loads succeed and a rewarded video becomes
  // available. Unready: loads find no fill, and a loaded interstitial and the available video
  // are withdrawn. Fail: every load and show fails with `code`; what is loaded stays loaded.
  void SetReady(bool ready);
  void Fail(int code);
  // The viewer's actions on the showing ad; false when there is nothing to act on.
  bool GrantReward();
  bool Close();
  bool Click();
  bool ClickBanner();
  void AutoReward(bool on) { autoReward_ = on; }

  const std::optional<ShowingAd>& Showing() const { return showing_; }
  const BannerState& Banner() const { return banner_; }
  bool IsInitialized() const { return initialized_; }
  const std::string& AppKey() const { return appKey_; }
  bool Paused() const { return paused_; }

  // Advances the stand-in's clock by `realDelta` seconds and delivers what has become due.
  void Update(double realDelta);
  void Animate() override;

  const std::deque<RecordedCall>& Calls() const { return calls_.Calls(); }
  nlohmann::ordered_json CallsJson() const { return calls_.ToJson(); }

 private:
  enum class Answer { READY, UNREADY, FAIL };
  enum class Interstitial { NONE, LOADING, READY };
  struct Pending {
    double due;
    std::function<void()> run;
  };

  void After(double delay, std::function<void()> run);
  void Raise(std::function<void()> run) { After(0.0, std::move(run)); }
  AdError LoadError() const;
  // The failure a show meets before anything is shown, if any.
  std::optional<AdError> ShowError(bool adReady) const;
  void StartInterstitialLoad();
  void StartBannerLoad();
  void StartRewardedLoad();
  void SetAvailability(bool available);
  void ShowRewarded(const std::string& placementName);
  void ShowInterstitialAd(const std::string& placementName);

  RecordedCalls calls_;
  std::vector<Pending> pending_;
  double now_ = 0.0;
  Answer answer_ = Answer::READY;
  int failCode_ = 0;
  bool initialized_ = false;
  bool rewardedUnit_ = false;  // rewarded videos were asked for at initialisation
  bool paused_ = false;
  bool autoReward_ = false;
  std::string appKey_;
  Interstitial interstitial_ = Interstitial::NONE;
  bool interstitialWaitsForInit_ = false;
  bool bannerWaitsForInit_ = false;
  bool bannerLoading_ = false;
  bool rewardedLoading_ = false;
  bool rewardedAvailable_ = false;
  std::optional<ShowingAd> showing_;
  BannerState banner_;
  std::vector<AdPlacementInfo> placements_;
};

}  // namespace engine

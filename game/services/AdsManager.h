#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/GenericSingleton.h"
#include "game/services/RewardedTypes.h"
#include "game/services/ServicesSettings.h"
#include "kit/ads/BannerView.h"
#include "kit/ads/FullScreenAd.h"

namespace kit {
class MobileAds;
}

namespace game {

// The one gateway to advertisements: interstitial, rewarded, app-open and banner ads. It
// keeps one loaded ad of each full-screen format ready, reloads with a growing delay after a
// failure (2, 4, 8, 16, 32 s, then 32 s), pauses the game while a full-screen ad is open,
// hands a rewarded ad's reward to the caller, forwards paid impressions to the attribution
// service, reports every step as a design event, and times the automatic interstitials.
class AdsManager : public GenericSingleton<AdsManager> {
  SKEETER_TYPE(AdsManager, GenericSingleton<AdsManager>)

 public:
  engine::Ref<ServicesSettings> settings;
  // The ad units; taken from the settings when left empty.
  std::string iAdUnit;
  std::string rAdUnit;
  std::string appOpenUnitId;
  std::string bannerUnitId;
  float AutoIadDuration = 30;
  int notifyWhenSecondsLeft = 10;
  // Whether the device is online (the house ads need no network; tests switch it off).
  bool internetReachable = true;

  bool timerRunning = false;

  engine::Event<RewardedTypes> OnUserEarnedReward;
  engine::Event<> OnAdmobInitializedEvent;
  engine::Event<bool> OniAdLoading;
  engine::Event<bool> OnrAdLoading;
  engine::Event<bool> OniAdLoaded;
  engine::Event<bool> OnrAdLoaded;
  engine::Event<int> OnCountdownStarted;
  engine::Event<> OnTimerReset;

  void InitializeAdmob();
  void ShowInterstitialAd(const std::string& adPlacement);
  void ShowIad();
  void ShowRewardedAd(RewardedTypes rewardType, std::function<void()> reward);
  void ShowBanner(int adPos);
  void HideBanner();
  void ChangePositionBannerAd(int adPos);
  void LoadBannerAd();
  void StartAutoAdTimer();
  void ResetTimer();
  void EnableTimer();
  void PauseGame();
  void ResumeGame();
  bool CanShowAds() const { return true; }
  void ShowRad() {}

  void LoadInterstitialAdWithDelay();
  void LoadRewardedAdWithDelay();
  void LoadAppOpenAdWithDelay();
  void LoadInterstitialAd();
  void LoadRewardedAd();
  void LoadAppOpenAd();
  void ShowAppOpenFirstTime();
  void ShowAppOpenAd();
  void DestroyBannerAd();

  // The delay before the next interstitial or rewarded load for an attempt count.
  static float RetryDelay(int attempt);

  // What tests and the runner read.
  int InterstitialRetryAttempt() const { return interstitialRetryAttempt; }
  int RewardedRetryAttempt() const { return rewardedRetryAttempt; }
  bool IsInterstitialLoading() const { return loadingiAd; }
  bool IsRewardedLoading() const { return loadingrAd; }
  bool HasInterstitial() const { return _interstitialAd != nullptr; }
  bool HasRewarded() const { return _rewardedAd != nullptr; }
  bool HasAppOpen() const { return appOpenAd != nullptr; }
  kit::BannerView* Banner() const { return _bannerView.get(); }
  bool IsBannerLoading() const { return IsBannerLoadingFlag; }
  int CurrentBannerAdPosition = 1;
  bool CanShowBanner = true;

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  kit::MobileAds& Ads() const;
  void OnAdmobInitialized();
  void OnInterstitialAdLoaded(std::shared_ptr<kit::FullScreenAd> ad,
                              std::optional<kit::AdError> error);
  void OnRewardedAdLoaded(std::shared_ptr<kit::FullScreenAd> ad, std::optional<kit::AdError> error);
  void OnAppOpenLoaded(std::shared_ptr<kit::FullScreenAd> ad, std::optional<kit::AdError> error);
  void RegisterInterstitialHandlers(kit::FullScreenAd& ad);
  void RegisterRewardedHandlers(kit::FullScreenAd& ad);
  void RegisterAppOpenHandlers(kit::FullScreenAd& ad);
  void OnRewardEarned();
  void OnAdPaid(const kit::AdValue& value);
  void OnRAdPaid(const kit::AdValue& value);
  void OnAppOpenAdPaid(const kit::AdValue& value);
  void ForwardPaid(const char* adType, const kit::AdValue& value, const kit::FullScreenAd* ad,
                   const std::string& unit);
  void CreateBannerView();
  engine::Routine LoadBannerAdCo(float delay);
  engine::Routine RetryLoadBannerAd();
  void Step(const char* format, const char* step, nlohmann::json args = nlohmann::json::object());
  // Runs `action` on the next frame, while this manager lives.
  void Defer(std::function<void(AdsManager&)> action);

  std::shared_ptr<kit::FullScreenAd> _interstitialAd;
  int interstitialRetryAttempt = 1;
  bool loadingiAd = false;
  std::string iAdPlacement;
  std::shared_ptr<kit::FullScreenAd> _rewardedAd;
  int rewardedRetryAttempt = 1;
  bool loadingrAd = false;
  RewardedTypes rewardType = RewardedTypes::None;
  std::function<void()> myreward;
  bool isRewardAvailable = false;
  std::shared_ptr<kit::FullScreenAd> appOpenAd;
  bool isAppOpenLoading = false;
  bool isSplahAdShown = false;
  std::shared_ptr<kit::BannerView> _bannerView;
  bool IsBannerLoadingFlag = false;
  bool isRetrying = false;
  double startTime = 0;
  bool countdownEventTriggered = false;
};

}  // namespace game

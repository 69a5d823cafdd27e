/*
 * Drives four ad formats through kit::MobileAds. InitializeAdmob comes first, and its completion
 * schedules the first loads and the timer. Interstitial and rewarded ads then run in a cycle: a
 * delayed request, a result that stores the ad and attaches its handlers, a show, and a close or
 * failure that schedules the next request. Loading flags make the delayed loaders ignore calls
 * while a load is already pending. The banner runs on its own coroutines, Update watches the
 * countdown, and FixedUpdate passes earned rewards on to listeners.
 */
#include "game/services/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"
#include "game/services/EventManager.h"
#include "game/services/SolarInitializer.h"
#include "kit/ads/HouseAdCatalogue.h"
#include "kit/ads/MobileAds.h"

namespace game {

namespace {

constexpr const char* kIAd = "Mediation:Admob:iAd:";
constexpr const char* kRAd = "Mediation:Admob:rAd:";
constexpr const char* kAoAd = "Mediation:Admob:aoAd:";
// App-open retries use this fixed wait, in seconds, instead of the growing delay of RetryDelay.
constexpr float kAppOpenRetry = 10;
// Every banner load begins with this wait, retries included, so after a failure the next request
// comes kBannerRetry + kBannerFirstLoad = 8 + 4 = 12 s later.
constexpr float kBannerFirstLoad = 4;
constexpr float kBannerRetry = 8;

void Send(const char* prefix, const char* name) {
  EventManager::SendDesignEvent(prefix, name);
}

EventManager* Events() {
  return EventManager::Instance();
}

}  // namespace

// The singleton base describes its own members first. Each method that this class hands to Invoke
// is also listed here by name.
SKEETER_REGISTER(AdsManager) {
  GenericSingleton<AdsManager>::Describe(t);
  t.Field("settings", &AdsManager::settings);
  t.Field("iAdUnit", &AdsManager::iAdUnit);
  t.Field("rAdUnit", &AdsManager::rAdUnit);
  t.Field("appOpenUnitId", &AdsManager::appOpenUnitId);
  t.Field("bannerUnitId", &AdsManager::bannerUnitId);
  t.Field("AutoIadDuration", &AdsManager::AutoIadDuration);
  t.Field("notifyWhenSecondsLeft", &AdsManager::notifyWhenSecondsLeft);
  t.Method("ShowBanner", &AdsManager::ShowBanner);
  t.Method("HideBanner", &AdsManager::HideBanner);
  t.Method("ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
  t.Method("ShowIad", &AdsManager::ShowIad);
  t.Method("InitializeAdmob", &AdsManager::InitializeAdmob);
  t.Method("LoadBannerAd", &AdsManager::LoadBannerAd);
  t.Method("LoadInterstitialAd", &AdsManager::LoadInterstitialAd);
  t.Method("LoadRewardedAd", &AdsManager::LoadRewardedAd);
  t.Method("LoadAppOpenAd", &AdsManager::LoadAppOpenAd);
  t.Method("LoadRewardedAdWithDelay", &AdsManager::LoadRewardedAdWithDelay);
  t.Method("ShowAppOpenFirstTime", &AdsManager::ShowAppOpenFirstTime);
  t.Method("StartAutoAdTimer", &AdsManager::StartAutoAdTimer);
  t.Method("EnableTimer", &AdsManager::EnableTimer);
}

// Unit ids set on the component win; the settings fill only the empty ones. Without settings the
// ids stay as they are.
void AdsManager::Awake() {
  GenericSingleton<AdsManager>::Awake();
  if (!settings) return;
  auto fill = [](std::string& unit, const std::string& fromSettings) {
    if (unit.empty()) unit = fromSettings;
  };
  fill(iAdUnit, settings->iAdUnit);
  fill(rAdUnit, settings->rAdUnit);
  fill(appOpenUnitId, settings->appOpenUnitId);
  fill(bannerUnitId, settings->bannerUnitId);
}

kit::MobileAds& AdsManager::Ads() const {
  return GetWorld().GetSystem<kit::MobileAds>();
}

// The queued call holds a Ref instead of a raw pointer, so an action whose manager has gone by the
// next frame is dropped. Actions get the manager as a parameter for the same reason: they need not
// capture `this`.
void AdsManager::Defer(std::function<void(AdsManager&)> action) {
  Ads().RunNextFrame([self = engine::Ref<AdsManager>(this), action = std::move(action)] {
    if (self) action(*self);
  });
}

// Takes `args` by value and adds the format to that copy, so one log step name can serve several
// ad formats.
void AdsManager::Step(const char* format, const char* step, nlohmann::json args) {
  args["format"] = format;
  RunLog(*this, "ads", step, std::move(args));
}

// Two to the power of the attempt count, which is capped at 5. The counters start at 1 and return
// to 1 after a successful load, so a first load waits 2 s, the one after a single failure 4 s, and
// attempt 7 is treated as 5 and waits 32 s.
float AdsManager::RetryDelay(int attempt) {
  return std::pow(2.0f, static_cast<float>(std::min(attempt, 5)));
}

// ---- Start-up

void AdsManager::InitializeAdmob() {
  Send("Mediation:Admob:", "InitCalled");
  kit::MobileAds& ads = Ads();
  if (settings) {
    ads.loadLatency = settings->adLoadLatency;
    ads.fillRate = settings->adFillRate;
    if (!settings->houseAdCatalogue.empty()) {
      auto& assets = GetWorld().GetSystem<engine::AssetDatabase>();
      ads.catalogue = kit::ReadHouseAdCatalogue(assets.FullPath(settings->houseAdCatalogue),
                                                GetWorld().GetLog());
    }
  }
  // The ad callbacks change this manager's fields without locks, so they are asked for on the main
  // thread, before Initialize can produce the first one.
  ads.RaiseAdEventsOnUnityMainThread(true);
  RunLog(*this, "services", "started", {{"service", "Ads"}});
  ads.Initialize([self = engine::Ref<AdsManager>(this)] {
    if (self) self->OnAdmobInitialized();
  });
}

// Staggers the first loads. Counted from this deferred step, the app-open check comes after 0.5 s,
// the interstitial request after 2 s (RetryDelay(1)), the rewarded request after 2 + 2 = 4 s, the
// banner request after 2 + 4 = 6 s, and the automatic timer starts after 10 s.
void AdsManager::OnAdmobInitialized() {
  Defer([](AdsManager& m) {
    m.GetWorld().GetLog().Info("Admob Initialized");
    Send("Mediation:Admob:", "Initialized");
    m.OnAdmobInitializedEvent.Raise();
    m.Invoke(&AdsManager::ShowAppOpenFirstTime, 0.5f);
    m.LoadInterstitialAdWithDelay();
    m.Invoke(&AdsManager::LoadBannerAd, 2);
    m.Invoke(&AdsManager::LoadRewardedAdWithDelay, 2);
    m.Invoke(&AdsManager::StartAutoAdTimer, 10);
  });
}

// ---- Interstitial

void AdsManager::LoadInterstitialAdWithDelay() {
  if (loadingiAd) return;
  float delay = RetryDelay(interstitialRetryAttempt);
  OniAdLoading.Raise(false);
  loadingiAd = true;
  Step("interstitial", "scheduled", {{"delay", delay}});
  Invoke(&AdsManager::LoadInterstitialAd, delay);
}

// Gives up the old ad before asking for a new one, so HasInterstitial is false until the result
// has been handled.
void AdsManager::LoadInterstitialAd() {
  if (_interstitialAd) _interstitialAd->Destroy();
  _interstitialAd = nullptr;
  Send(kIAd, "Request");
  if (auto* e = Events()) e->SendInterstitialAdEvent(kit::GAAdAction::Request);
  Step("interstitial", "request", {{"unit", iAdUnit}});
  Ads().Load(kit::AdFormat::Interstitial, iAdUnit,
             [self = engine::Ref<AdsManager>(this)](auto ad, auto error) {
               if (self) self->OnInterstitialAdLoaded(std::move(ad), std::move(error));
             });
}

// Handles the result one frame later. An error and a missing ad both count as a failure.
void AdsManager::OnInterstitialAdLoaded(std::shared_ptr<kit::FullScreenAd> ad,
                                        std::optional<kit::AdError> error) {
  Defer([ad = std::move(ad), error = std::move(error)](AdsManager& m) {
    // Must be cleared before the failure branch reschedules, or LoadInterstitialAdWithDelay would
    // return at its guard and the retries would stop.
    m.loadingiAd = false;
    m.OniAdLoading.Raise(false);
    if (error || !ad) {
      Send(kIAd, "FailedLoad");
      m.OniAdLoaded.Raise(false);
      // Raised before the reschedule so that the next delay already reflects this failure: from 1
      // to 2, the wait grows from 2 s to 4 s.
      ++m.interstitialRetryAttempt;
      m.Step("interstitial", "failed", {{"error", error ? error->message : "no ad"}});
      m.LoadInterstitialAdWithDelay();
      m.GetWorld().GetLog().Error("interstitial ad failed to load an ad with error : {}",
                                  error ? error->message : "no ad");
      return;
    }
    Send(kIAd, "Loaded");
    if (auto* e = Events()) e->SendInterstitialAdEvent(kit::GAAdAction::Loaded);
    m.interstitialRetryAttempt = 1;
    m.GetWorld().GetLog().Info("Interstitial ad loaded with response : {}",
                               ad->GetResponseInfo().ToString());
    m.OniAdLoaded.Raise(true);
    m._interstitialAd = ad;
    m.Step("interstitial", "loaded");
    // The handlers belong to the ad object, so they have to be attached again for each ad that
    // loads.
    m.RegisterInterstitialHandlers(*ad);
  });
}

// Shows the stored ad if it is ready; otherwise nothing is shown and a load is scheduled, unless
// one is already pending.
void AdsManager::ShowInterstitialAd(const std::string& adPlacement) {
  Send(kIAd, "ShowCall");
  // Kept in a member because the opened handler reports it later, after this call has returned.
  iAdPlacement = adPlacement;
  Step("interstitial", "show", {{"placement", adPlacement}});
  if (_interstitialAd && _interstitialAd->CanShowAd()) {
    GetWorld().GetLog().Info("Showing interstitial ad.");
    Send(kIAd, "WillShow");
    _interstitialAd->Show();
    return;
  }
  GetWorld().GetLog().Error("Interstitial ad is not ready yet.");
  LoadInterstitialAdWithDelay();
}

void AdsManager::ShowIad() {
  ShowInterstitialAd("default");
}

// Each handler captures a Ref and tests it, since the ad may raise an event after the manager is
// gone. All but the paid event do their work through Defer, on the next frame.
void AdsManager::RegisterInterstitialHandlers(kit::FullScreenAd& ad) {
  auto self = engine::Ref<AdsManager>(this);
  ad.OnAdPaid = [self](const kit::AdValue& v) {
    if (self) self->OnAdPaid(v);
  };
  ad.OnAdFullScreenContentOpened = [self] {
    if (self)
      self->Defer([](AdsManager& m) {
        Send(kIAd, "Shown");
        if (auto* e = Events()) e->SendInterstitialAdEvent(kit::GAAdAction::Show);
        m.Step("interstitial", "opened", {{"placement", m.iAdPlacement}});
        m.PauseGame();
      });
  };
  ad.OnAdFullScreenContentClosed = [self] {
    if (self)
      self->Defer([](AdsManager& m) {
        m.GetWorld().GetLog().Info("Interstitial ad full screen content closed.");
        Send(kIAd, "Closed");
        m.Step("interstitial", "closed");
        m.ResumeGame();
        // The ad just shown is replaced: the delayed load destroys it and requests another. The
        // timer restarts as well, so the countdown runs from the end of this ad.
        m.LoadInterstitialAdWithDelay();
        m.StartAutoAdTimer();
      });
  };
  ad.OnAdFullScreenContentFailed = [self](const kit::AdError& error) {
    // The error is copied into the action, because the reference is only good during the callback
    // and the action runs a frame later.
    if (self)
      self->Defer([error](AdsManager& m) {
        m.GetWorld().GetLog().Error(
            "Interstitial ad failed to open full screen content with error : {}", error.message);
        Send(kIAd, "FailedShow");
        if (auto* e = Events()) e->SendInterstitialAdEvent(kit::GAAdAction::FailedShow);
        m.Step("interstitial", "failedShow", {{"error", error.message}});
        m.LoadInterstitialAdWithDelay();
        m.StartAutoAdTimer();
      });
  };
}

// ---- Rewarded

void AdsManager::LoadRewardedAdWithDelay() {
  if (loadingrAd) return;
  float delay = RetryDelay(rewardedRetryAttempt);
  OnrAdLoading.Raise(false);
  loadingrAd = true;
  Step("rewarded", "scheduled", {{"delay", delay}});
  Invoke(&AdsManager::LoadRewardedAd, delay);
}

void AdsManager::LoadRewardedAd() {
  if (_rewardedAd) _rewardedAd->Destroy();
  _rewardedAd = nullptr;
  GetWorld().GetLog().Info("Loading the rewarded ad.");
  Send(kRAd, "Request");
  if (auto* e = Events()) e->SendRewardedAdEvent(kit::GAAdAction::Request);
  Step("rewarded", "request", {{"unit", rAdUnit}});
  Ads().Load(kit::AdFormat::Rewarded, rAdUnit,
             [self = engine::Ref<AdsManager>(this)](auto ad, auto error) {
               if (self) self->OnRewardedAdLoaded(std::move(ad), std::move(error));
             });
}

void AdsManager::OnRewardedAdLoaded(std::shared_ptr<kit::FullScreenAd> ad,
                                    std::optional<kit::AdError> error) {
  // Same order as for interstitials: clear the flag, count the failure, then reschedule, since the
  // scheduler reads both.
  Defer([ad = std::move(ad), error = std::move(error)](AdsManager& m) {
    m.loadingrAd = false;
    m.OnrAdLoading.Raise(false);
    if (error || !ad) {
      m.OnrAdLoaded.Raise(false);
      ++m.rewardedRetryAttempt;
      Send(kRAd, "FailedLoad");
      m.Step("rewarded", "failed", {{"error", error ? error->message : "no ad"}});
      m.LoadRewardedAdWithDelay();
      m.GetWorld().GetLog().Error("rewarded ad failed to load an ad with error : {}",
                                  error ? error->message : "no ad");
      return;
    }
    Send(kRAd, "Loaded");
    if (auto* e = Events()) e->SendRewardedAdEvent(kit::GAAdAction::Loaded);
    m.rewardedRetryAttempt = 1;
    m.GetWorld().GetLog().Info("rewarded ad loaded with response : {}",
                               ad->GetResponseInfo().ToString());
    m.OnrAdLoaded.Raise(true);
    m._rewardedAd = ad;
    m.Step("rewarded", "loaded");
    m.RegisterRewardedHandlers(*ad);
  });
}

// Keeps the callback and type for the reward, which arrives later through OnRewardEarned; each
// call replaces the previous pair. If no ad can be shown, the callback is not run and a load is
// scheduled instead.
void AdsManager::ShowRewardedAd(RewardedTypes type, std::function<void()> reward) {
  myreward = std::move(reward);
  rewardType = type;
  Send(kRAd, "ShowCall");
  Step("rewarded", "show", {{"reward", EnumName(type)}});
  if (_rewardedAd && _rewardedAd->CanShowAd()) {
    _rewardedAd->Show([self = engine::Ref<AdsManager>(this)](const kit::Reward&) {
      if (self) self->OnRewardEarned();
    });
    return;
  }
  GetWorld().GetLog().Error("No Video!");
  LoadRewardedAdWithDelay();
}

// Runs while the ad is still open and the game paused; the hook follows at the next step.
void AdsManager::OnRewardEarned() {
  Send(kRAd, "WillShow");
  Step("rewarded", "reward", {{"reward", EnumName(rewardType)}});
  if (myreward) myreward();
  // Only marks the reward here; FixedUpdate raises the event, so listeners run outside the ad's
  // own callback.
  isRewardAvailable = true;
}

void AdsManager::FixedUpdate() {
  if (!isRewardAvailable) return;
  // Cleared before raising, so a reward earned while listeners run is kept for the next step.
  isRewardAvailable = false;
  OnUserEarnedReward.Raise(rewardType);
}

void AdsManager::RegisterRewardedHandlers(kit::FullScreenAd& ad) {
  auto self = engine::Ref<AdsManager>(this);
  ad.OnAdPaid = [self](const kit::AdValue& v) {
    if (self) self->OnRAdPaid(v);
  };
  ad.OnAdFullScreenContentOpened = [self] {
    if (self)
      self->Defer([](AdsManager& m) {
        Send(kRAd, "Shown");
        if (auto* e = Events())
          e->SendRewardedAdEvent(kit::GAAdAction::Show, EnumName(m.rewardType));
        m.Step("rewarded", "opened", {{"reward", EnumName(m.rewardType)}});
        // Stops Update from announcing a countdown while the rewarded ad is open. The closed
        // handler brings the timer back through EnableTimer, 2 s after closing.
        m.timerRunning = false;
        m.PauseGame();
      });
  };
  ad.OnAdFullScreenContentClosed = [self] {
    if (self)
      self->Defer([](AdsManager& m) {
        Send(kRAd, "Closed");
        m.GetWorld().GetLog().Info("Rewarded ad full screen content closed.");
        m.Step("rewarded", "closed");
        m.ResumeGame();
        m.LoadRewardedAdWithDelay();
        m.Invoke(&AdsManager::EnableTimer, 2);
      });
  };
  ad.OnAdFullScreenContentFailed = [self](const kit::AdError& error) {
    if (self)
      self->Defer([error](AdsManager& m) {
        m.GetWorld().GetLog().Error(
            "Rewarded ad failed to open full screen content with error : {}", error.message);
        Send(kRAd, "FailedShow");
        if (auto* e = Events()) {
          e->SendRewardedAdEvent(kit::GAAdAction::FailedShow, EnumName(m.rewardType));
        }
        m.Step("rewarded", "failedShow", {{"error", error.message}});
        m.ResumeGame();
        m.LoadRewardedAdWithDelay();
      });
  };
}

// ---- App open

void AdsManager::ShowAppOpenFirstTime() {
  if (PreferenceManager::GetInt(PreferenceKeys::ShowAppOpenAd) != 0) {
    LoadAppOpenAd();
    return;
  }
  GetWorld().GetLog().Info("App open ad skipped due to Firtst time play");
  PreferenceManager::SetInt(PreferenceKeys::ShowAppOpenAd, 1);
}

void AdsManager::LoadAppOpenAd() {
  if (appOpenAd) appOpenAd->Destroy();
  appOpenAd = nullptr;
  GetWorld().GetLog().Info("Loading the app open ad.");
  Send(kAoAd, "Request");
  if (auto* e = Events()) e->SendAOAdEvent(kit::GAAdAction::Request);
  Step("appopen", "request", {{"unit", appOpenUnitId}});
  Ads().Load(kit::AdFormat::AppOpen, appOpenUnitId,
             [self = engine::Ref<AdsManager>(this)](auto ad, auto error) {
               if (self) self->OnAppOpenLoaded(std::move(ad), std::move(error));
             });
}

// Unlike the other full-screen results, this one is handled inside the callback itself. A loaded
// ad is shown at once unless one has already opened, the privacy policy was clicked, or the
// gameplay scene is current; in those cases it stays stored.
void AdsManager::OnAppOpenLoaded(std::shared_ptr<kit::FullScreenAd> ad,
                                 std::optional<kit::AdError> error) {
  // Cleared first, because LoadAppOpenAdWithDelay below refuses to schedule while it is set.
  isAppOpenLoading = false;
  if (error || !ad) {
    Send(kAoAd, "FailedLoaded");
    Step("appopen", "failed", {{"error", error ? error->message : "no ad"}});
    LoadAppOpenAdWithDelay();
    GetWorld().GetLog().Error("app open ad failed to load an ad with error : {}",
                              error ? error->message : "no ad");
    return;
  }
  GetWorld().GetLog().Info("App open ad loaded with response : {}",
                           ad->GetResponseInfo().ToString());
  Send(kAoAd, "Loaded");
  if (auto* e = Events()) e->SendAOAdEvent(kit::GAAdAction::Loaded);
  appOpenAd = ad;
  Step("appopen", "loaded");
  // The ad is stored and its handlers attached before the show below: ShowAppOpenAd reads
  // appOpenAd, and the opened handler is what records that an ad has been seen.
  RegisterAppOpenHandlers(*ad);
  if (isSplahAdShown) return;
  if (Constants::PrivacyPolicyClicked) {
    GetWorld().GetLog().Info("App open ad skipped due to Privacy Policy Clicked");
    // Reset on use, so one click suppresses one automatic show and not the later ones.
    Constants::PrivacyPolicyClicked = false;
    return;
  }
  GameManager* manager = GameManager::Instance.Get();
  if (manager && manager->IsCurrentScene(SceneNames::Gameplay)) {
    GetWorld().GetLog().Info("App open ad skipped due to gameplay scene.");
    return;
  }
  ShowAppOpenAd();
}

void AdsManager::LoadAppOpenAdWithDelay() {
  if (isAppOpenLoading) return;
  isAppOpenLoading = true;
  Invoke(&AdsManager::LoadAppOpenAd, kAppOpenRetry);
}

// Without a ready ad this falls back to a delayed load, whose result may then show the ad by
// itself through OnAppOpenLoaded.
void AdsManager::ShowAppOpenAd() {
  Send(kAoAd, "ShowCall");
  Step("appopen", "show");
  if (appOpenAd && appOpenAd->CanShowAd()) {
    Send(kAoAd, "WillShow");
    GetWorld().GetLog().Info("Showing app open ad.");
    appOpenAd->Show();
    return;
  }
  GetWorld().GetLog().Error("App open ad is not ready yet.");
  LoadAppOpenAdWithDelay();
}

// These handlers act straight away instead of through Defer, and they leave the time scale and
// audio alone, so an app-open ad does not pause the game.
void AdsManager::RegisterAppOpenHandlers(kit::FullScreenAd& ad) {
  auto self = engine::Ref<AdsManager>(this);
  ad.OnAdPaid = [self](const kit::AdValue& v) {
    if (self) self->OnAppOpenAdPaid(v);
  };
  ad.OnAdFullScreenContentOpened = [self] {
    if (!self) return;
    self->GetWorld().GetLog().Info("App open ad full screen content opened.");
    Send(kAoAd, "Shown");
    if (auto* e = Events()) e->SendAOAdEvent(kit::GAAdAction::Show);
    self->Step("appopen", "opened");
    // From here on OnAppOpenLoaded only stores new ads and no longer shows them by itself.
    self->isSplahAdShown = true;
  };
  ad.OnAdFullScreenContentClosed = [self] {
    if (!self) return;
    self->GetWorld().GetLog().Info("App open ad full screen content closed.");
    self->Step("appopen", "closed");
  };
  ad.OnAdFullScreenContentFailed = [self](const kit::AdError& error) {
    if (!self) return;
    self->GetWorld().GetLog().Error(
        "App open ad failed to open full screen content with error : {}", error.message);
    self->LoadInterstitialAdWithDelay();
  };
}

// ---- Paid events

void AdsManager::ForwardPaid(const char* adType, const kit::AdValue& value,
                             const kit::FullScreenAd* ad, const std::string& unit) {
  Step(adType, "paid", {{"micros", value.Value}, {"currency", value.CurrencyCode}});
  SolarInitializer* solar = SolarInitializer::Instance();
  if (!solar || !ad) return;
  solar->TrackSolarEngineAdImpression(adType, AdValue{value.Value, value.CurrencyCode},
                                      ad->GetResponseInfo().adapterClassName, unit);
}

void AdsManager::OnAdPaid(const kit::AdValue& value) {
  GetWorld().GetLog().Info("ad paid {} {}.", value.Value, value.CurrencyCode);
  // The game-analytics impression subscription made for every loaded interstitial.
  EventManager::GameAnalytics().NewAdImpression("admob", iAdUnit, value.Value, value.CurrencyCode);
  // The pointer is null once LoadInterstitialAd has discarded the ad; a payment reported that late
  // is still logged but not forwarded.
  ForwardPaid("interstitial", value, _interstitialAd.get(), iAdUnit);
}

void AdsManager::OnRAdPaid(const kit::AdValue& value) {
  GetWorld().GetLog().Info("ad paid {} {}.", value.Value, value.CurrencyCode);
  ForwardPaid("rewarded", value, _rewardedAd.get(), rAdUnit);
}

void AdsManager::OnAppOpenAdPaid(const kit::AdValue& value) {
  ForwardPaid("appopen", value, appOpenAd.get(), appOpenUnitId);
}

// ---- Banner

void AdsManager::LoadBannerAd() {
  if (IsBannerLoadingFlag) return;
  IsBannerLoadingFlag = true;
  StartRoutine(&AdsManager::LoadBannerAdCo, kBannerFirstLoad);
  // Lets RetryLoadBannerAd run again if this load fails; left set, the retry would end at its
  // first test.
  isRetrying = false;
}

// Waits in real time, so a game paused by a full-screen ad does not hold the banner back. An
// existing view is reused.
engine::Routine AdsManager::LoadBannerAdCo(float delay) {
  co_await engine::WaitRealSeconds{delay};
  if (!internetReachable) {
    GetWorld().GetLog().Info("No internet connection for banner ad.");
    // Being offline starts no retry. Releasing the flag lets a later LoadBannerAd, or a ShowBanner
    // that finds no view, try again.
    IsBannerLoadingFlag = false;
    co_return;
  }
  if (!_bannerView) CreateBannerView();
  GetWorld().GetLog().Info("Loading banner ad.");
  auto self = engine::Ref<AdsManager>(this);
  kit::BannerView* view = _bannerView.get();
  // The view stores these callbacks, so a shared pointer captured in them would make the view keep
  // itself alive.
  std::weak_ptr<kit::BannerView> weak = _bannerView;
  view->OnBannerAdLoaded = [self, weak] {
    auto v = weak.lock();
    // Drops events from a view that has since been destroyed or replaced, so they cannot touch the
    // state of the current one.
    if (!self || !v || self->_bannerView != v) return;
    self->GetWorld().GetLog().Info("Banner view loaded an ad with response : {}",
                                   v->GetResponseInfo().ToString());
    self->GetWorld().GetLog().Info("ZR >> AdEvent:Banner:Loaded");
    self->Step("banner", "loaded");
    self->IsBannerLoadingFlag = false;
  };
  view->OnBannerAdLoadFailed = [self, weak](const kit::AdError& error) {
    auto v = weak.lock();
    if (!self || !v || self->_bannerView != v) return;
    self->GetWorld().GetLog().Info("Banner view failed to load an ad with error : {}",
                                   error.message);
    self->Step("banner", "failed", {{"error", error.message}});
    // Clears _bannerView, but the local `v` still holds the view, which therefore outlives its own
    // callback.
    self->DestroyBannerAd();
    self->IsBannerLoadingFlag = false;
    // Started after the loading flag is released, because the retry only loads when it finds that
    // flag clear.
    self->StartRoutine(&AdsManager::RetryLoadBannerAd);
  };
  view->LoadAd();
  GetWorld().GetLog().Info("ZR >> AdEvent:Banner:Request");
  Step("banner", "request", {{"unit", bannerUnitId}});
}

void AdsManager::CreateBannerView() {
  GetWorld().GetLog().Info("Creating banner view");
  if (_bannerView) _bannerView->Destroy();
  _bannerView = Ads().CreateBanner(bannerUnitId, kit::AdSize::Banner, kit::AdPosition::TopRight);
  // New views start hidden, so loading a banner does not by itself put it on screen; ShowBanner
  // does that.
  _bannerView->Hide();
}

// Lets one retry wait run at a time. If another caller has started a load during the wait, that
// load is left to finish and this routine ends.
engine::Routine AdsManager::RetryLoadBannerAd() {
  if (isRetrying) co_return;
  isRetrying = true;
  co_await engine::WaitRealSeconds{kBannerRetry};
  if (!IsBannerLoadingFlag) LoadBannerAd();
}

// Shows the view if there is one. Without a view it starts a load, but only when neither a load
// nor a retry wait is in progress; otherwise it just logs both flags.
void AdsManager::ShowBanner(int adPos) {
  CanShowBanner = true;
  GetWorld().GetLog().Info("Banner Show Call");
  CurrentBannerAdPosition = adPos;
  if (_bannerView) {
    _bannerView->Show();
    GetWorld().GetLog().Info("ZR >> AdEvent:Banner:Shown");
    Step("banner", "show", {{"position", adPos}});
  } else if (!IsBannerLoadingFlag && !isRetrying) {
    LoadBannerAd();
    GetWorld().GetLog().Info("ZR >> AdEvent:_bannerView:null");
    Step("banner", "load-first", {{"position", adPos}});
  } else {
    GetWorld().GetLog().Info("Bannert checks: IsBannerLoading={},isRetrying={}",
                             IsBannerLoadingFlag, isRetrying);
  }
}

void AdsManager::HideBanner() {
  CanShowBanner = false;
  if (!_bannerView) {
    GetWorld().GetLog().Info("ZR >> AdEvent:_bannerView:null");
    return;
  }
  _bannerView->Hide();
  GetWorld().GetLog().Info("ZR >> AdEvent:Banner:Hide");
  Step("banner", "hide");
}

void AdsManager::ChangePositionBannerAd(int adPos) {
  if (adPos == CurrentBannerAdPosition) return;
  CurrentBannerAdPosition = adPos;
  // Comes before LoadBannerAd for two reasons: it releases the loading flag that would block the
  // new load, and it removes the view that LoadBannerAdCo would otherwise reuse.
  DestroyBannerAd();
  LoadBannerAd();
  GetWorld().GetLog().Info("ZR >> AdEvent:_bannerView:PositionChanged");
}

void AdsManager::DestroyBannerAd() {
  if (!_bannerView) return;
  GetWorld().GetLog().Info("Destroying banner view.");
  _bannerView->Destroy();
  _bannerView = nullptr;
  // Callbacks of a destroyed view are ignored and so can no longer release this flag. Left set
  // during a load, it would block every later LoadBannerAd.
  IsBannerLoadingFlag = false;
}

// ---- Automatic-interstitial timer

void AdsManager::StartAutoAdTimer() {
  if (AutoIadDuration == -1 || Constants::AutoIadDuration == -1) {
    GetWorld().GetLog().Info("Auto iads are Disabled");
    return;
  }
  startTime = GetWorld().GetTime().GameTime();
  timerRunning = true;
  countdownEventTriggered = false;
}

// Announces the countdown once per timer start; no ad is shown from here. With a duration of 30
// and notice at 10, a frame at 20.3 s leaves 9.7 s, which passes the test and is rounded up, so
// listeners get 10.
void AdsManager::Update() {
  if (!timerRunning) return;
  double remaining = AutoIadDuration - (GetWorld().GetTime().GameTime() - startTime);
  if (remaining <= notifyWhenSecondsLeft && !countdownEventTriggered) {
    countdownEventTriggered = true;
    OnCountdownStarted.Raise(static_cast<int>(std::ceil(remaining)));
  }
}

void AdsManager::ResetTimer() {
  OnTimerReset.Raise();
  StartAutoAdTimer();
  timerRunning = true;
  countdownEventTriggered = false;
}

// A stored remaining time below 6 restarts the countdown, after telling listeners of the reset.
// From 6 up, the timer carries on with its old startTime: 5 restarts, 6 continues.
void AdsManager::EnableTimer() {
  if (PreferenceManager::GetInt(PreferenceKeys::RemainingTimeValue) < 6) {
    OnTimerReset.Raise();
    StartAutoAdTimer();
  } else {
    timerRunning = true;
  }
}

// ---- Pause

void AdsManager::PauseGame() {
  GetWorld().GetTime().SetTimeScale(0);
  GetWorld().GetSystem<engine::AudioSystem>().SetPaused(true);
}

// Sets the time scale to 1 whatever it was before the pause; an earlier slow-motion value is not
// restored.
void AdsManager::ResumeGame() {
  GetWorld().GetTime().SetTimeScale(1);
  GetWorld().GetSystem<engine::AudioSystem>().SetPaused(false);
}

}  // namespace game

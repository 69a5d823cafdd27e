/*
 * Drives the ad manager through simulated ads and checks its loads, retries, pauses, automatic
 * countdown and revenue reports. The tests step time with Run and read the outcome from the
 * recorded "ads" entries, the design-event counts, the log and the manager's own state. A test
 * closes a full-screen ad itself with CloseShowing, then runs more frames before it checks what
 * the close set off. Preferences outlive a manager within a test, which matters where two managers
 * are made in turn.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ServicesWorld.h"
#include "engine/core/World.h"
#include "game/core/PreferenceKeys.h"

namespace {

using game::AdsManager;
using game::RewardedTypes;

using Ads = ServicesWorld;

// Collects the waits of one ad format from the "scheduled" records. The formats share that stream,
// so without the filter the waits of banners and rewarded ads would mix into the interstitial's
// sequence.
std::vector<float> Delays(const ServicesWorld& w, const char* format) {
  std::vector<float> out;
  for (auto& a : w.Args("ads", "scheduled")) {
    if (a["format"] == format) out.push_back(a["delay"].get<float>());
  }
  return out;
}

// Every load fails: the waits grow 2, 4, 8, 16, 32 and stay at 32; a load that gets an ad
// brings the next wait back to 2 s.
TEST_F(Ads, FailedLoadsRetryWithGrowingDelaysAndASuccessResetsThem) {
  AdsManager* ads = StartedAds(0);
  // The first five waits add up to 62 s, and the extra 31 s is shorter than the sixth wait of 32
  // s. The sixth load is therefore scheduled but has not failed yet, which gives six delays below
  // and five failures.
  Run(2 + 4 + 8 + 16 + 32 + 31, 0.05);
  EXPECT_EQ(Delays(*this, "interstitial"), (std::vector<float>{2, 4, 8, 16, 32, 32}));
  EXPECT_EQ(CountDesign("Mediation:Admob:iAd:FailedLoad"), 5);
  EXPECT_TRUE(t->log.Contains("interstitial ad failed to load an ad with error : No fill."));

  world.GetSystem<kit::MobileAds>().fillRate = 1;
  Run(4, 0.05);
  ASSERT_TRUE(ads->HasInterstitial());
  EXPECT_EQ(ads->InterstitialRetryAttempt(), 1);
  // The ad has to be shown and closed before another load is scheduled; the last delay recorded is
  // then the one after the success.
  ads->ShowInterstitialAd("LevelComplete");
  Run(0.1);
  world.GetSystem<kit::MobileAds>().CloseShowing();
  Run(0.1);
  EXPECT_EQ(Delays(*this, "interstitial").back(), 2);
}

TEST_F(Ads, ASecondLoadWhileOneIsPendingDoesNothing) {
  AdsManager* ads = StartedAds(1);
  ads->LoadInterstitialAdWithDelay();  // the start-up's own load is already pending
  ads->LoadInterstitialAdWithDelay();
  Run(2.5);
  EXPECT_EQ(Delays(*this, "interstitial").size(), 1u);
  EXPECT_EQ(Args("ads", "request").size(), 1u);
  EXPECT_TRUE(ads->HasInterstitial());
}

TEST_F(Ads, AnInterstitialPausesTheGameWhileOpenAndReportsItsSteps) {
  AdsManager* ads = StartedAds(1);
  Run(2.5);
  ads->ShowInterstitialAd("RestartLevel");
  Run(0.1);
  EXPECT_EQ(world.GetTime().TimeScale(), 0);
  ASSERT_NE(world.GetSystem<kit::MobileAds>().Showing(), nullptr);
  world.GetSystem<kit::MobileAds>().CloseShowing();
  Run(0.1);
  EXPECT_EQ(world.GetTime().TimeScale(), 1);
  // Only 0.1 s has passed since the close, less than the 2 s wait before the next load, so the
  // next ad cannot add a second Request to these counts.
  for (const char* step : {"Request", "Loaded", "ShowCall", "WillShow", "Shown", "Closed"}) {
    EXPECT_EQ(CountDesign(std::string("Mediation:Admob:iAd:") + step), 1) << step;
  }
  EXPECT_TRUE(ads->timerRunning);  // the automatic countdown starts again after a close
}

TEST_F(Ads, RewardedWithoutAnAdLogsNoVideoAndNeverRewards) {
  AdsManager* ads = StartedAds(0);
  bool rewarded = false;
  ads->ShowRewardedAd(RewardedTypes::DoubleReward, [&] { rewarded = true; });
  Run(10, 0.05);
  EXPECT_FALSE(rewarded);
  EXPECT_TRUE(t->log.Contains("No Video!"));
  EXPECT_FALSE(Delays(*this, "rewarded").empty());
}

// A rewarded ad closed while the visible countdown showed 5 s or fewer starts a full period;
// with 6 s or more the countdown resumes where it stood.
TEST_F(Ads, ARewardedCloseRestartsOrResumesTheCountdownByTheSecondsLeft) {
  for (int shown : {5, 6}) {
    SCOPED_TRACE(shown);
    entries.clear();
    // A start without the app-open ad leaves this key at 1, as the first-run test below shows. It
    // goes back to 0 on each pass, or the second manager would open an app-open ad in the middle
    // of this test.
    game::PreferenceManager::SetInt(game::PreferenceKeys::ShowAppOpenAd, 0);  // no app-open ad
    AdsManager* ads = StartedAds(1);
    int resets = 0;
    ads->OnTimerReset.Add([&] { ++resets; });
    RewardedTypes earned = RewardedTypes::None;
    ads->OnUserEarnedReward.Add([&](RewardedTypes r) { earned = r; });
    Run(4.5);  // scheduled 2 s after the start, loaded 2 s later
    ASSERT_TRUE(ads->HasRewarded());
    ads->StartAutoAdTimer();
    // Sets the seconds left by hand instead of waiting for a countdown to reach them. With 5 the
    // close restarts the period and raises OnTimerReset once; with 6 it resumes and raises
    // nothing.
    game::PreferenceManager::SetInt(game::PreferenceKeys::RemainingTimeValue, shown);
    bool rewarded = false;
    ads->ShowRewardedAd(RewardedTypes::Revive, [&] { rewarded = true; });
    Run(0.1);
    EXPECT_FALSE(ads->timerRunning);
    EXPECT_EQ(world.GetTime().TimeScale(), 0);
    Run(5.1);  // watched long enough
    EXPECT_TRUE(rewarded);
    world.GetSystem<kit::MobileAds>().CloseShowing();
    Run(2.2);
    EXPECT_EQ(earned, RewardedTypes::Revive);
    EXPECT_TRUE(ads->timerRunning);
    EXPECT_EQ(resets, shown <= 5 ? 1 : 0);
    // The callbacks above capture this pass's locals by reference, so the manager has to go before
    // the pass ends.
    world.Destroy(&ads->GetGameObject());
    Run(0.02);
  }
}

TEST_F(Ads, AutomaticAdsOffByMinusOneInEitherPlace) {
  for (bool onComponent : {true, false}) {
    SCOPED_TRACE(onComponent);
    AdsManager* ads = Make<AdsManager>(onComponent ? "A" : "B");
    Run(0.02);
    int notices = 0;
    ads->OnCountdownStarted.Add([&](int) { ++notices; });
    // The period is held in two places, and each pass puts -1 in one and 30 in the other, so
    // either one alone must switch the ads off.
    game::Constants::AutoIadDuration = onComponent ? 30 : -1;
    ads->AutoIadDuration = onComponent ? -1 : 30;
    // Cleared so that the message checked below comes from this pass and not from the one before.
    t->log.lines.clear();
    ads->StartAutoAdTimer();
    // Longer than the 30 s in the other place, so a countdown that was wrongly running would have
    // given its notice by now.
    Run(40, 0.1);
    EXPECT_TRUE(t->log.Contains("Auto iads are Disabled"));
    EXPECT_FALSE(ads->timerRunning);
    EXPECT_EQ(notices, 0);
    world.Destroy(&ads->GetGameObject());
    Run(0.02);
  }
}

TEST_F(Ads, TheCountdownNoticeComesOnceWithTheSecondsLeftRoundedUp) {
  AdsManager* ads = Make<AdsManager>("Ads");
  Run(0.02);
  ads->AutoIadDuration = 15;
  std::vector<int> notices;
  ads->OnCountdownStarted.Add([&](int s) { notices.push_back(s); });
  ads->StartAutoAdTimer();
  // With a 15 s period the notice is due 10 s before the end, about 5 s in: 4.5 s is too early and
  // 7.5 s is late enough. The frame that crosses the mark may find slightly less than 10 s left,
  // say 9.95, which rounds up to 10. A single entry shows that later frames do not repeat the
  // notice.
  Run(4.5, 0.1);
  EXPECT_TRUE(notices.empty());
  Run(3, 0.1);
  EXPECT_EQ(notices, std::vector<int>{10});
}

// ShowBanner before any view starts a load; the loaded banner stays hidden until the next
// ShowBanner.
TEST_F(Ads, ABannerShownBeforeItsViewExistsAppearsOnlyAtTheNextShow) {
  AdsManager* ads = Make<AdsManager>("Ads");
  ads->bannerUnitId = "house/banner";
  Run(0.02);
  // This test makes its manager without StartedAds, so it initializes the ad service itself before
  // asking for a banner.
  world.GetSystem<kit::MobileAds>().Initialize({});
  Run(0.04);
  ads->ShowBanner(1);
  EXPECT_TRUE(t->log.Contains("ZR >> AdEvent:_bannerView:null"));
  Run(4.5);
  ASSERT_NE(ads->Banner(), nullptr);
  EXPECT_TRUE(ads->Banner()->IsLoaded());
  EXPECT_FALSE(ads->Banner()->IsVisible());
  ads->ShowBanner(1);
  EXPECT_TRUE(ads->Banner()->IsVisible());
  ads->HideBanner();
  EXPECT_FALSE(ads->Banner()->IsVisible());

  kit::BannerView* before = ads->Banner();
  // The banner was shown at position 1, so an unchanged view pointer shows that it was not
  // rebuilt.
  ads->ChangePositionBannerAd(1);  // the same position: nothing happens
  EXPECT_EQ(ads->Banner(), before);
}

TEST_F(Ads, AFailedBannerRetriesAfterEightSeconds) {
  AdsManager* ads = StartedAds(0);
  Run(2 + 4 + 0.5);  // scheduled after 2 s, loaded 4 s of real time later: no fill
  EXPECT_EQ(ads->Banner(), nullptr);
  EXPECT_EQ(Args("ads", "request").size() >= 1, true);
  size_t requests = 0;
  // Counts banner requests only, since the other formats send requests too. The total lives
  // outside the lambda and is set back to 0 at each call, so a second call does not add to the
  // first.
  auto count = [&] {
    requests = 0;
    for (auto& a : Args("ads", "request")) requests += a["format"] == "banner";
    return requests;
  };
  EXPECT_EQ(count(), 1u);
  // The first load fails about 6 s after the start, so the retry is requested at about 14 s and
  // has failed by 18 s. At 18.5 s there are two requests, and another 8 s wait could not end
  // before 26 s.
  Run(8 + 4);
  EXPECT_EQ(count(), 2u);
}

TEST_F(Ads, TheFirstRunShowsNoAppOpenAdAndTheSecondShowsOne) {
  AdsManager* ads = StartedAds(1);
  Run(1);
  EXPECT_TRUE(t->log.Contains("App open ad skipped due to Firtst time play"));
  EXPECT_EQ(game::PreferenceManager::GetInt(game::PreferenceKeys::ShowAppOpenAd), 1);
  EXPECT_FALSE(ads->HasAppOpen());
  world.Destroy(&ads->GetGameObject());
  Run(0.02);

  // The second manager finds the key that the first one left at 1, so this start counts as a later
  // run.
  StartedAds(1);
  Run(1);
  EXPECT_EQ(CountDesign("Mediation:Admob:aoAd:Shown"), 1);
  ASSERT_NE(world.GetSystem<kit::MobileAds>().Showing(), nullptr);
  EXPECT_EQ(world.GetSystem<kit::MobileAds>().Showing()->Format(), kit::AdFormat::AppOpen);
}

// A paid interstitial worth a quarter of a dollar reaches the attribution ledger with an
// eCPM of 250 in USD and the interstitial's ad-type code.
TEST_F(Ads, PaidImpressionsReachTheAttributionService) {
  // Attribution has to be started, with a key, before the ad is shown, because impressions that
  // come earlier are not tracked.
  auto* solar = Make<game::SolarInitializer>("Solar");
  solar->appKey = "key";
  Run(0.02);
  solar->InitSolarSDK();
  ASSERT_TRUE(solar->isSolarEngineInitialized);
  std::vector<std::string> analytics;
  game::EventManager::GameAnalytics().OnRecorded = [&](const std::string& l) {
    analytics.push_back(l);
  };
  AdsManager* ads = StartedAds(1);
  Run(2.5);
  ads->ShowInterstitialAd("GoToHome");
  Run(0.1);
  // The hook writes to a local vector by reference and sits on an object reached through a static
  // call, so it is removed before the vector goes out of scope.
  game::EventManager::GameAnalytics().OnRecorded = nullptr;
  // Game analytics records the interstitial's revenue too.
  EXPECT_EQ(
      std::count(
          analytics.begin(), analytics.end(),
          R"({"adImpression":"admob","adUnit":"house/interstitial","currency":"USD","micros":250000})"),
      1);
  const auto& tracked = game::SolarInitializer::Tracker().Tracked();
  ASSERT_EQ(tracked.size(), 1u);
  // 250000 micros are 0.25 dollars for one impression, and 0.25 times 1000 impressions is 250.
  EXPECT_DOUBLE_EQ(tracked[0].ecpm, 250);
  EXPECT_EQ(tracked[0].currency, "USD");
  EXPECT_EQ(tracked[0].adType, 3);
  EXPECT_EQ(tracked[0].adUnitId, "house/interstitial");
  EXPECT_EQ(tracked[0].mediationPlatform, "admob");
  EXPECT_EQ(tracked[0].adNetwork, "HouseAdsAdapter");
}

}  // namespace

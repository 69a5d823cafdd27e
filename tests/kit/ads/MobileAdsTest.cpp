/*
 * Drives a simulated ad service on a test world's clock, then reads card catalogues from JSON. A
 * load answers through a callback, which leaves its result in the fixture's fields, so tests must
 * run time past the latency before they look. A full-screen ad is then shown and closed through
 * the service, which keeps at most one on screen, while a banner remembers a request to show until
 * it has loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/ads/HouseAdCatalogue.h"
#include "kit/ads/MobileAds.h"
#include "support/TestWorld.h"

namespace {

using kit::AdFormat;
using kit::FullScreenAd;

struct HouseAds : ::testing::Test {
  testing_support::TestWorld t;
  // Refers into t's world, so t has to be declared first.
  kit::MobileAds& ads = t.world.GetSystem<kit::MobileAds>();
  std::shared_ptr<FullScreenAd> loaded;
  std::optional<kit::AdError> error;
  // Counts the callbacks, which tells a load still waiting from one answered without an ad.
  int answers = 0;

  HouseAds() {
    ads.loadLatency = 1;
    ads.catalogue = {{"", "Shield", "Shrug off a swat.", 250000}};
    ads.Initialize({});
    t.Run(0.04);
  }
  void Load(AdFormat format, const std::string& unit = "unit") {
    // Each answer overwrites the one before, so with several loads in flight the fixture keeps
    // only the last ad or error.
    ads.Load(format, unit, [this](auto ad, auto e) {
      loaded = std::move(ad);
      error = std::move(e);
      ++answers;
    });
  }
};

TEST_F(HouseAds, ALoadAnswersAfterItsLatency) {
  Load(AdFormat::Interstitial);
  // 0.9 s is short of the one-second latency and 0.9 + 0.2 = 1.1 s is past it, so the answer has
  // to fall in the second run.
  t.Run(0.9);
  EXPECT_EQ(answers, 0);
  t.Run(0.2);
  ASSERT_EQ(answers, 1);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->CanShowAd());
  EXPECT_EQ(loaded->Card().title, "Shield");
}

// The fill rate is the share of requests that get an ad, in a repeatable sequence.
TEST_F(HouseAds, TheFillRateDecidesHowManyLoadsGetAnAd) {
  ads.fillRate = 0.5f;
  ads.loadLatency = 0;
  int filled = 0;
  for (int i = 0; i < 200; ++i) {
    Load(AdFormat::Rewarded);
    t.Run(0.02);
    // Relies on an unfilled answer carrying a null ad, which replaces the ad of an earlier pass.
    filled += loaded != nullptr;
  }
  EXPECT_EQ(answers, 200);
  // Half of 200 is 100; accepting 71 to 129 leaves about four standard deviations either way, so
  // the check does not hang on the exact sequence.
  EXPECT_GT(filled, 70);
  EXPECT_LT(filled, 130);
  ads.fillRate = 0;
  Load(AdFormat::Rewarded);
  t.Run(0.02);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, "No fill.");
}

TEST_F(HouseAds, AnEmptyUnitGetsNoAd) {
  Load(AdFormat::Interstitial, "");
  t.Run(1.1);
  ASSERT_TRUE(error);
  // The text is checked because a plain lack of fill would set an error too.
  EXPECT_NE(error->message.find("No ad unit id"), std::string::npos);
}

// A rewarded ad pays on opening, rewards after its watch time, and closing early forfeits it.
TEST_F(HouseAds, ARewardedAdRewardsOnlyAfterItsWatchTime) {
  for (bool watchFully : {true, false}) {
    SCOPED_TRACE(watchFully);
    Load(AdFormat::Rewarded);
    t.Run(1.1);
    ASSERT_TRUE(loaded);
    int64_t paid = 0;
    int opened = 0, closed = 0, rewards = 0;
    loaded->OnAdPaid = [&](const kit::AdValue& v) { paid = v.Value; };
    loaded->OnAdFullScreenContentOpened = [&] { ++opened; };
    loaded->OnAdFullScreenContentClosed = [&] { ++closed; };
    loaded->Show([&](const kit::Reward&) { ++rewards; });
    // No time has run since Show, so the opening and the payment are both reported from within
    // that call.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(paid, 250000);
    EXPECT_FALSE(loaded->CanShowAd());  // once only
    // The full watch runs 0.1 s past the reward time; the other is cut off after one second, so
    // rewardSeconds must be longer than that for the forfeit to be tested.
    t.Run(watchFully ? ads.rewardSeconds + 0.1 : 1);
    // Closing also clears Showing, which leaves the screen free for the ad of the second pass.
    ads.CloseShowing();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewards, watchFully ? 1 : 0);
    EXPECT_EQ(ads.Showing(), nullptr);
  }
}

TEST_F(HouseAds, ASecondShowFailsWhileAnAdIsOnScreen) {
  Load(AdFormat::Interstitial);
  Load(AdFormat::Interstitial);
  // Both ads must be held at the same time, which the fixture's single slot cannot do, so these
  // loads have callbacks of their own.
  std::vector<std::shared_ptr<FullScreenAd>> both;
  ads.Load(AdFormat::Interstitial, "u", [&](auto ad, auto) { both.push_back(ad); });
  ads.Load(AdFormat::Interstitial, "u", [&](auto ad, auto) { both.push_back(ad); });
  t.Run(1.1);
  ASSERT_EQ(both.size(), 2u);
  std::string failure;
  both[1]->OnAdFullScreenContentFailed = [&](const kit::AdError& e) { failure = e.message; };
  both[0]->Show();
  both[1]->Show();
  t.Run(0.04);
  EXPECT_EQ(failure, "Another ad is already on screen.");
}

TEST_F(HouseAds, ABannerShownWhileLoadingAppearsOnceLoaded) {
  auto banner = ads.CreateBanner("banner", kit::AdSize::Banner, kit::AdPosition::TopRight);
  int loadedEvents = 0;
  banner->OnBannerAdLoaded = [&] { ++loadedEvents; };
  banner->LoadAd();
  // Show comes before the load has finished: the wish is kept, and the banner turns visible
  // without a second call.
  banner->Show();
  EXPECT_FALSE(banner->IsVisible());
  t.Run(1.1);
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_TRUE(banner->IsVisible());
  banner->Hide();
  EXPECT_FALSE(banner->IsVisible());
  banner->Destroy();
  t.Run(0.02);
  EXPECT_EQ(banner->Strip(), nullptr);
}

TEST(HouseAdCatalogue, BadCardsAreSkippedAndNamed) {
  testing_support::TestWorld t;
  // The process id in the name keeps test runs going on side by side out of each other's file.
  auto file = std::filesystem::temp_directory_path() /
              ("house-ads-" + std::to_string(::getpid()) + ".json");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // catalogue is read.
  std::ofstream(file) << R"({"cards": [
      {"title": "Shield", "text": "t", "image": "ui/ad_shield.png", "micros": 250000},
      {"title": 3, "text": "t"},
      "not a card"]})";
  auto cards = kit::ReadHouseAdCatalogue(file, t.world.GetLog());
  // Only the first entry is valid: the second has a number for its title and the third is no
  // object. That makes one card and two errors, the first naming index 1, counted from zero.
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].micros, 250000);
  auto errors = t.log.Lines(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find(file.string() + " at /cards/1"), std::string::npos);
  // Opening the file again truncates it, so nothing of the valid JSON is left.
  std::ofstream(file) << "garbage";
  EXPECT_TRUE(kit::ReadHouseAdCatalogue(file, t.world.GetLog()).empty());
  EXPECT_TRUE(t.log.Contains("expected an object with a \"cards\" list"));
  std::filesystem::remove(file);
}

// The shipped catalogue loads whole and every card's picture exists.
TEST(HouseAdCatalogue, TheShippedCatalogueIsComplete) {
  testing_support::TestWorld t;
  std::filesystem::path root = SKEETER_ASSETS_DIR;
  auto cards = kit::ReadHouseAdCatalogue(root / "data/services/HouseAds.json", t.world.GetLog());
  EXPECT_GE(cards.size(), 3u);
  EXPECT_EQ(t.log.Count(engine::LogLevel::Error), 0);
  for (const auto& c : cards) {
    EXPECT_TRUE(std::filesystem::exists(root / c.image)) << c.image;
    EXPECT_GT(c.micros, 0) << c.title;
  }
}

}  // namespace

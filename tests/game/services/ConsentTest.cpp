/*
 * Plays the consent flow from start to result in a test world, with the form's buttons pressed
 * from code. The fixture listens on the manager's static callback and collects what it delivers in
 * results, while info and form give the tests the stored choice and the window on screen. A test
 * arranges a stored answer or a failure if it needs one, creates the manager, clicks where a form
 * is up, and runs some frames before it checks. The last test adds the other service objects and
 * times their starts against the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServicesWorld.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "game/core/PreferenceKeys.h"
#include "game/services/SDKInitializer.h"
#include "kit/consent/ConsentForm.h"

namespace {

using game::UMPConsentManager;

struct Consent : ServicesWorld {
  std::vector<int> results;
  // Both references can be taken here because the base class, which owns the world, is fully built
  // before these members.
  kit::ConsentInformation& info = world.GetSystem<kit::ConsentInformation>();
  kit::ConsentForm& form = world.GetSystem<kit::ConsentForm>();

  Consent() {
    // The callback list is static and the base constructor has just cleared it, so listeners of
    // earlier tests cannot add to these results.
    UMPConsentManager::consentCallback.Add([this](int v) { results.push_back(v); });
  }
  UMPConsentManager* StartFlow() {
    auto* m = Make<UMPConsentManager>("Consent");
    Run(0.1);
    return m;
  }
  void Click(const char* button) {
    engine::Button* b = form.ButtonNamed(button);
    // A fatal assertion leaves Click but not the test that called it; here it keeps a missing
    // button from being dereferenced.
    ASSERT_NE(b, nullptr) << button;
    b->onClick.Invoke();
  }
};

TEST_F(Consent, AFreshInstallShowsTheFormAndDeliversTheStatusAfterIt) {
  StartFlow();
  ASSERT_TRUE(form.IsShowing());
  EXPECT_TRUE(results.empty());
  Click("Reject");
  Run(0.04);
  EXPECT_EQ(results, std::vector<int>{3});  // obtained: the player answered
  EXPECT_FALSE(form.IsShowing());
  EXPECT_FALSE(info.Choice().personalisedAds);
  // Args returns one element per logged entry, so size 1 catches a step that was skipped as well
  // as one that ran twice.
  for (const char* step : {"GetConsent", "OnConsentInfoUpdated", "LoadConsentForm",
                           "OnLoadFormCallback", "OnFormDismissed", "result"}) {
    EXPECT_EQ(Args("consent", step).size(), 1u) << step;
  }
}

TEST_F(Consent, ManageOptionsStoresEachSwitch) {
  StartFlow();
  Click("Manage");
  Run(0.02);
  EXPECT_EQ(form.CurrentPage(), kit::ConsentForm::Page::Manage);
  Click("Analytics");
  Click("Confirm");
  Run(0.04);
  // The status is 3 although personalised ads stay off: it tells that the player answered, not
  // what was allowed.
  EXPECT_EQ(results, std::vector<int>{3});
  EXPECT_TRUE(info.Choice().analytics);
  EXPECT_FALSE(info.Choice().personalisedAds);
}

// The keyboard and pad reach every button: next, next, submit presses the third.
TEST_F(Consent, TheFormIsNavigableByKeyboardAndPad) {
  StartFlow();
  auto& input = world.GetSystem<engine::InputSystem>();
  input.TapButton("UiNext");
  Run(0.02);
  input.TapButton("UiNext");
  Run(0.02);
  EXPECT_EQ(form.Focus().FocusedButton(), form.ButtonNamed("Manage"));
  input.TapButton("UiSubmit");
  Run(0.02);
  EXPECT_EQ(form.CurrentPage(), kit::ConsentForm::Page::Manage);
  input.TapButton("UiPrevious");  // wraps round to the last: Confirm
  Run(0.02);
  input.TapButton("UiSubmit");
  Run(0.04);
  EXPECT_EQ(results, std::vector<int>{3});
}

// Once answered (or outside the consent area), no form: the result is 3 when ads may be
// requested.
TEST_F(Consent, AnAnsweredPlayerIsNotAskedAgain) {
  info.Record({true, true});
  StartFlow();
  Run(0.04);
  EXPECT_FALSE(form.IsShowing());
  EXPECT_EQ(results, std::vector<int>{3});
}

TEST_F(Consent, EveryErrorDeliversZeroAndTheStartupStillRuns) {
  struct Drill {
    const char* name;
    // Takes the fixture as a parameter, so the lambdas reach info and form without a capture.
    std::function<void(Consent&)> arm;
    const char* logged;
  };
  const Drill drills[] = {
      {"update",
       [](Consent& c) {
         c.info.failNextUpdate = kit::FormError{7, "offline"};
       },
       "ZR >> OnConsentInfoUpdated, error: offline"},
      {"load",
       [](Consent& c) {
         c.form.failNextLoad = kit::FormError{8, "form broken"};
       },
       "form broken"},
      {"show",
       [](Consent& c) {
         c.form.failNextShow = kit::FormError{9, "cannot show"};
       },
       "cannot show"},
      {"no form", [](Consent& c) { c.info.formAvailable = false; },
       "ZR >> OnConsentInfoUpdated, status: Required"},
  };
  for (const Drill& d : drills) {
    SCOPED_TRACE(d.name);
    // The drills share one world; without clearing, the second would see {0, 0} and could match a
    // log line of the first.
    results.clear();
    t->log.lines.clear();
    d.arm(*this);
    auto* m = Make<UMPConsentManager>("Consent");
    Run(0.2);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_TRUE(t->log.Contains(d.logged));
    info.formAvailable = true;
    // A living manager makes a later one destroy its own object, so this one has to go, and a
    // frame has to pass, before the next drill.
    world.Destroy(&m->GetGameObject());
    Run(0.02);
  }
}

TEST_F(Consent, WithdrawingAsksAgainAndDeliversAgain) {
  UMPConsentManager* m = StartFlow();
  Click("Accept");
  Run(0.04);
  m->WihtdrawConsent();
  // The same manager asks again on this explicit call, and the second answer adds a second 3 to
  // results.
  m->GetConsent();
  Run(0.1);
  EXPECT_TRUE(form.IsShowing());
  Click("Reject");
  Run(0.04);
  EXPECT_EQ(results, (std::vector<int>{3, 3}));
}

TEST_F(Consent, ALaterManagerDestroysItsOwnObject) {
  UMPConsentManager* first = StartFlow();
  engine::Ref<engine::GameObject> second = world.CreateObject("Consent2");
  second->AddComponent<UMPConsentManager>();
  Run(0.04);
  EXPECT_FALSE(second);
  EXPECT_EQ(UMPConsentManager::Instance.Get(), first);
}

// A damaged consent store is named in a warning and read as no answer; the preferences and
// the file itself are left alone.
TEST_F(Consent, ADamagedStoreWarnsAndAsksAgain) {
  // The process id in the name keeps test processes that run side by side out of each other's
  // files.
  auto dir =
      std::filesystem::path(SKEETER_TEST_BINARY_DIR) / ("consent-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The text lacks its closing brace. The temporary stream closes at the end of the statement, so
  // the file is on disk before the manager starts.
  std::ofstream(dir / "consent.json") << "{\"answered\": \"maybe\"";
  game::PreferenceManager::SetInt(game::PreferenceKeys::ShowAppOpenAd, 1);
  game::EventManager::UseDataDirectory(dir);
  StartFlow();
  EXPECT_TRUE(t->log.Contains("Consent store " + (dir / "consent.json").string() + " is damaged"));
  EXPECT_TRUE(form.IsShowing());
  EXPECT_EQ(game::PreferenceManager::GetInt(game::PreferenceKeys::ShowAppOpenAd), 1);
  Click("Accept");
  Run(0.04);
  std::ifstream in(dir / "consent.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("\"answered\":true"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// Whatever the result, the services start in order: game analytics 0.5 s after it, ads 2 s
// later, app analytics 1 s later and attribution 1 s later.
TEST_F(Consent, TheServicesStartInOrderWithTheirPauses) {
  Make<game::EventManager>("Events");
  Make<game::AdsManager>("Ads");
  auto* solar = Make<game::SolarInitializer>("Solar");
  solar->appKey = "key";
  Make<game::SDKInitializer>("SDK");
  info.Record({true, true});
  // This frame lets the service objects start up before the consent manager exists; with the
  // answer already recorded, no click is needed later.
  Run(0.02);
  Make<UMPConsentManager>("Consent");
  std::vector<std::pair<std::string, double>> starts;
  double resultAt = -1;
  UMPConsentManager::consentCallback.Add([&](int) { resultAt = world.GetTime().GameTime(); });
  size_t seen = 0;
  // 400 frames of 0.02 s make 8 s, well past the last start expected at 4.5 s.
  for (int i = 0; i < 400; ++i) {
    world.RunFrame(0.02);
    auto s = Args("services", "start");
    // seen carries over between frames, so a start is stamped with the time of the frame in which
    // its entry first appears.
    for (; seen < s.size(); ++seen)
      starts.push_back({s[seen]["service"], world.GetTime().GameTime()});
  }
  ASSERT_GE(resultAt, 0);
  ASSERT_EQ(starts.size(), 4u);
  const std::pair<const char*, double> expected[] = {
      {"GameAnalytics", 0.5}, {"Ads", 2.5}, {"AppAnalytics", 3.5}, {"Attribution", 4.5}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(starts[i].first, expected[i].first);
    // The tolerance of 0.03 s is one and a half frames, as starts can only be seen at frame ends.
    EXPECT_NEAR(starts[i].second - resultAt, expected[i].second, 0.03) << expected[i].first;
  }
  EXPECT_TRUE(solar->isSolarEngineInitialized);
  EXPECT_TRUE(t->log.Contains("Consent Status 3"));
}

}  // namespace

/*
 * Checks remote settings, event ids, the event log, consent and attribution, with files on a real
 * disk. The fixture points the event manager at a directory of its own, and the tests write
 * settings there before the start or read back what the services wrote. StartAnalytics makes both
 * managers, starts game analytics and waits for the remote value. Several services are reached
 * through static calls and outlive the managers, so a test that loops destroys its managers and
 * resets what the next pass must not inherit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServicesWorld.h"
#include "engine/core/World.h"

namespace {

using game::EventManager;

struct Analytics : ServicesWorld {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  std::filesystem::path dir =
      std::filesystem::path(SKEETER_TEST_BINARY_DIR) / ("analytics-" + std::to_string(::getpid()));
  Analytics() {
    // Ids are reused, so a directory left by an earlier process may still be here. It is emptied
    // before the event manager is pointed at it.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    EventManager::UseDataDirectory(dir);
  }
  ~Analytics() override { std::filesystem::remove_all(dir); }

  void WriteRemote(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before analytics reads it.
    std::ofstream(dir / kit::GameAnalytics::kRemoteSettingsName) << text;
  }
  // The ad manager and event manager, game analytics started and the remote value read.
  void StartAnalytics() {
    // The ad manager exists before the remote value arrives, so that the value has a component to
    // reach as well as the constant.
    ads = Make<game::AdsManager>("Ads");
    events = Make<EventManager>("Events");
    Run(0.02);
    events->ManuallyInitializeGA();
    Run(5.1);
  }
  game::AdsManager* ads = nullptr;
  EventManager* events = nullptr;
};

// The remote period reaches both places; anything but a whole number gives 49 and the log.
TEST_F(Analytics, TheRemotePeriodIsAWholeNumberOrFortyNine) {
  struct Case {
    const char* file;  // remote settings file, or null for none
    int expected;
    bool parseLog;
  };
  // A quoted or a bare whole number is taken, and -1 passes through unchanged. A missing file, a
  // missing key and a fraction such as "12.5" each give 49 with the log line.
  const Case cases[] = {
      {R"({"showiAdAuto": "60"})", 60, false},
      {R"({"showiAdAuto": "-1"})", -1, false},
      {nullptr, 49, true},
      {R"({"showiAdAuto": "12.5"})", 49, true},
      {R"({"showiAdAuto": 45})", 45, false},
      {R"({"other": "60"})", 49, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    // Removed first, so that the pass with no file does not read the settings of the pass before
    // it.
    std::filesystem::remove(dir / kit::GameAnalytics::kRemoteSettingsName);
    if (c.file) WriteRemote(c.file);
    // Game analytics outlives the event manager, so it is reset to let this pass start it afresh
    // and read its own file.
    EventManager::GameAnalytics().Reset();
    t->log.lines.clear();
    StartAnalytics();
    EXPECT_EQ(game::Constants::AutoIadDuration, c.expected);
    EXPECT_EQ(ads->AutoIadDuration, static_cast<float>(c.expected));
    EXPECT_EQ(t->log.Contains("Remote Config not Parse."), c.parseLog);
    EXPECT_TRUE(
        t->log.Contains("ZR >> RemoteConfigsValue: showiAdAuto: " + std::to_string(c.expected)));
    world.Destroy(&ads->GetGameObject());
    world.Destroy(&events->GetGameObject());
    Run(0.02);
  }
}

// A remote-settings file that is not ours warns with its name and reads as no settings; the
// other saved files are untouched.
TEST_F(Analytics, AGarbageRemoteSettingsFileWarnsAndFallsBack) {
  WriteRemote("\x01\x02 not json {");
  std::ofstream(dir / "keep.txt") << "saved";
  StartAnalytics();
  EXPECT_EQ(game::Constants::AutoIadDuration, 49);
  auto warnings = t->log.Lines(engine::LogLevel::Warning);
  // Exactly one warning is expected, and it must carry the file's full path. The file itself stays
  // on disk, as the check below shows.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find((dir / "remote_settings.json").string()), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "remote_settings.json"));
  EXPECT_TRUE(std::filesystem::exists(dir / "keep.txt"));
}

TEST_F(Analytics, DesignEventIdsAreCheckedAgainstThePublishedRules) {
  struct Case {
    const char* id;
    bool valid;
  };
  // The cases come in pairs around the limits: five parts pass and six fail, and a part of 33
  // characters fails while the shorter one after it passes. Spaces and some punctuation are
  // allowed inside a part.
  const Case cases[] = {
      {"Gameplay:Level7:Started", true},
      {"MainMenu:Settings: PrivacyPolicyTap", true},
      {"a:b:c:d:e", true},
      {"a:b:c:d:e:f", false},       // six parts
      {"Gameplay:Level1:", false},  // an empty part
      {"", false},
      {"MainMenu:Skins:Tiger/Striped:Equipped", false},       // '/' is not allowed
      {"Gameplay:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},  // a part of 33
      {"Gameplay:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", true},
      {"Shop:Buy (x2)!?_-.", true},
  };
  for (const Case& c : cases) {
    // CheckEventId returns a description of the problem, so an empty result means the id is valid.
    EXPECT_EQ(kit::GameAnalytics::CheckEventId(c.id).empty(), c.valid) << '"' << c.id << '"';
  }
}

// Events are written as JSON lines to the data directory; an id that breaks the rules is
// warned by name and not written.
TEST_F(Analytics, EventsGoToTheLogAndABadIdIsWarnedByName) {
  auto* events = Make<EventManager>("Events");
  Run(0.02);
  // The two arguments are joined with nothing between them, so this becomes
  // Gameplay:Level3:Started. The next call's slash makes its joined id invalid.
  EventManager::SendDesignEvent("Gameplay:Level", "3:Started");
  EventManager::SendDesignEvent("MainMenu:Skins:", "Tiger/Gold:Equipped");
  events->SendRewardedAdEvent(kit::GAAdAction::Show, "Revive");
  std::ifstream in(EventManager::EventLogFile());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          R"({"event":"Gameplay:Level3:Started"})",
          R"({"adAction":"Show","adNetwork":"Admob","adPlacement":"Revive","adType":"RewardedVideo"})"}));
  EXPECT_TRUE(t->log.Contains("\"MainMenu:Skins:Tiger/Gold:Equipped\" dropped"));
  // The checks apply to what is written, not to what is announced: the file holds one design
  // event, while both were heard here.
  EXPECT_EQ(designEvents.size(), 2u);  // the runner still hears both
}

TEST_F(Analytics, TheEventLogRotatesAtItsSizeLimit) {
  kit::EventLogFile log(dir / "events.jsonl", 100, 2);
  std::string line(30, 'x');
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(log.Append(line + std::to_string(i), nullptr));
  auto size = [&](const char* name) { return std::filesystem::file_size(dir / name); };
  EXPECT_LE(size("events.jsonl"), 100u);
  EXPECT_LE(size("events.jsonl.1"), 100u);
  EXPECT_LE(size("events.jsonl.2"), 100u);
  EXPECT_FALSE(std::filesystem::exists(dir / "events.jsonl.3"));
  std::ifstream newest(dir / "events.jsonl");
  std::string last, l;
  while (std::getline(newest, l)) last = l;
  EXPECT_EQ(last, line + "9");
}

// App analytics: its consent flags follow the player's answer, not a blanket grant.
TEST_F(Analytics, AppAnalyticsConsentFollowsThePlayersAnswer) {
  for (bool accepted : {true, false}) {
    SCOPED_TRACE(accepted);
    // The answer is recorded before the event manager starts Firebase, which reads it then.
    // Accepting comes first, so the second pass also shows that flags already granted are taken
    // back.
    world.GetSystem<kit::ConsentInformation>().Record({accepted, accepted});
    auto* events = Make<EventManager>("Events");
    Run(0.02);
    events->InitializeFirebase();
    auto& app = EventManager::AppAnalytics();
    EXPECT_EQ(events->FirebaseAppInstance, &app);
    auto expected = accepted ? kit::ConsentState::Granted : kit::ConsentState::Denied;
    for (auto type : {kit::ConsentType::AdStorage, kit::ConsentType::AnalyticsStorage,
                      kit::ConsentType::AdUserData, kit::ConsentType::AdPersonalization}) {
      EXPECT_EQ(app.Consent(type), expected) << kit::ConsentTypeName(type);
    }
    EXPECT_EQ(app.CollectionEnabled(), accepted);
    world.Destroy(&events->GetGameObject());
    Run(0.02);
  }
  // With a dependency reported missing, the start writes the status by name to the log.
  EventManager::AppAnalytics().availability = kit::DependencyStatus::UnavailableMissing;
  auto* events = Make<EventManager>("Events2");
  Run(0.02);
  events->InitializeFirebase();
  EXPECT_TRUE(t->log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
}

TEST(GetMaxAdFormat, FirstMatchingRowWins) {
  testing_support::TestWorld t;
  auto* solar = t.world.CreateObject("Solar")->AddComponent<game::SolarInitializer>();
  struct Case {
    const char* format;
    const char* type;
    int code;
  };
  // Codes are 1 for rewarded, 2 for app-open, 3 for interstitial, 8 for banner and -1 for no
  // match. Either argument can match on its own, so "x" with "banner" gives 8. Case counts:
  // "BANNER" is known and "Banner" is not. "rewarded_interstitial" gives the rewarded code, not
  // the interstitial one.
  const Case cases[] = {
      {"interstitial", "interstitial", 3},
      {"rewarded", "rewarded", 1},
      {"appopen", "appopen", 2},
      {"BANNER", "", 8},
      {"x", "banner", 8},
      {"REWARDED", "", 1},
      {"", "rAd", 1},
      {"INTER", "", 3},
      {"", "iAd", 3},
      {"APPOPEN", "", 2},
      {"", "AppOpenAd", 2},
      {"Banner", "", -1},
      {"rewarded_interstitial", "", 1},
      {"video", "video", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(solar->GetMaxAdFormat(c.format, c.type), c.code) << c.format << " / " << c.type;
  }
  EXPECT_TRUE(t.log.Contains("ZR >> GetMaxAdFormat : _maxAdFormat: appopen"));
}

TEST_F(Analytics, AttributionStartsOnceAndRefusesImpressionsBeforeThat) {
  auto* solar = Make<game::SolarInitializer>("Solar");
  Run(0.02);
  // Sent before attribution has started: it is neither tracked nor logged.
  solar->TrackSolarEngineAdImpression("interstitial", {250000, "EUR"}, "Adapter", "unit");
  EXPECT_TRUE(game::SolarInitializer::Tracker().Tracked().empty());
  EXPECT_FALSE(t->log.Contains("ZR >> TrackSolarEngineAdImpression"));

  solar->InitSolarSDK();  // no key: the start fails
  EXPECT_EQ(CountDesign("Mediation:Solar:InitFailed"), 1);
  EXPECT_FALSE(solar->isSolarEngineInitialized);
  solar->appKey = "key";
  solar->InitSolarSDK();  // a later start tries again
  solar->InitSolarSDK();  // and once started does nothing
  // Three calls were made, but only the failed one and the one that succeeded count as starts; the
  // third returned early.
  EXPECT_EQ(CountDesign("Mediation:Solar:InitCalled"), 2);
  EXPECT_EQ(CountDesign("Mediation:Solar:Initialized"), 1);
  EXPECT_TRUE(t->log.Contains("ZR >> OnSolarInitCallback  code : 0"));

  solar->TrackSolarEngineAdImpression("rewarded", {250000, "EUR"}, "Adapter", "unit");
  ASSERT_EQ(game::SolarInitializer::Tracker().Tracked().size(), 1u);
  const auto& r = game::SolarInitializer::Tracker().Tracked()[0];
  // 250000 micros are 0.25 of a currency unit, and times 1000 impressions that is 250.
  EXPECT_DOUBLE_EQ(r.ecpm, 250);
  EXPECT_EQ(r.currency, "USD");
  EXPECT_EQ(r.adType, 1);
  // The tracker's ledger lies in the directory given to the event manager, and its first line is
  // the accepted impression, since the early one was never written.
  std::ifstream ledger(dir / kit::AttributionTracker::kLedgerName);
  std::string line;
  ASSERT_TRUE(std::getline(ledger, line));
  EXPECT_NE(line.find("\"ecpm\":250"), std::string::npos);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/automation/RecorderSystem.h"
#include "engine/core/World.h"
#include "engine/cutscene/CutscenePlayer.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/levels/LevelManager.h"
#include "game/services/EventManager.h"
#include "kit/ads/MobileAds.h"
#include "kit/consent/ConsentForm.h"
#include "support/LogCapture.h"

using game::PreferenceManager;

namespace {

// The shipped scenes with the real scene loader, a fresh in-memory preference store and the
// design events written down.
class StartupFlow : public ::testing::Test {
 protected:
  StartupFlow() {
    PreferenceManager::UseStore(&store);
    assets = &world.GetSystem<engine::AssetDatabase>();
    assets->SetRoot(SKEETER_ASSETS_DIR);
    scenes = &world.GetSystem<engine::SceneManager>();
    game::EventManager::OnDesignEvent = [this](const std::string& e) { events.push_back(e); };
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          if (e.kind == "cutscene") cutscene.push_back(e.name + " " + e.args.value("kind", ""));
        });
  }
  ~StartupFlow() override {
    game::EventManager::OnDesignEvent = nullptr;
    PreferenceManager::UseStore(nullptr);
  }

  // Runs frames until the named scene is the active one (at most `seconds`).
  bool RunUntilScene(const std::string& name, double seconds = 5) {
    for (double t = 0; t < seconds; t += 0.02) {
      world.RunFrame(0.02);
      if (scenes->ActiveSceneName() == name) return true;
    }
    return false;
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.02) world.RunFrame(0.02);
  }
  int Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  // Data errors other than the engine's reading of Image's "type" (see the report), and the
  // ad manager's word that no interstitial was loaded when play was pressed.
  int OtherErrors() const {
    int n = 0;
    for (auto& l : log.lines) {
      bool known = l.text.find("ImageType") != std::string::npos ||
                   l.text == "Interstitial ad is not ready yet.";
      n += l.level == engine::LogLevel::Error && !known;
    }
    return n;
  }

  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
  testing_support::LogCapture log{world.GetLog()};
  engine::AssetDatabase* assets = nullptr;
  engine::SceneManager* scenes = nullptr;
  std::vector<std::string> events;
  std::vector<std::string> cutscene;
};

// The screen area an image item covers, fill included.
float DrawnArea(const engine::UiDrawItem& item) {
  std::vector<engine::UiVertex> triangles;
  engine::ImageGeometry::Build(item, triangles);
  float area = 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    engine::Vec2 a = triangles[i + 1].position - triangles[i].position;
    engine::Vec2 b = triangles[i + 2].position - triangles[i].position;
    area += std::abs(a.x * b.y - a.y * b.x) / 2;
  }
  return area;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x &&
         a.min.y < b.min.y + b.size.y && b.min.y < a.min.y + a.size.y;
}

}  // namespace

// The progress bars of the splash and the loading scene show the load's progress, and their
// percentage stands out from whatever is drawn beneath it.
class ProgressBar : public StartupFlow, public ::testing::WithParamInterface<const char*> {};

TEST_P(ProgressBar, ShowsItsFractionAndItsPercentageIsReadable) {
  world.GetSystem<engine::RenderSystem>().SetScreenSize(800, 600);
  const char* scene = GetParam();
  scenes->LoadScene(scene);
  world.RunFrame(0.02);
  std::string canvas = std::string(scene) + "Canvas/";
  auto* fillObject = world.Find(canvas + "Fill");
  auto* percentObject = world.Find(canvas + "Percent");
  ASSERT_TRUE(fillObject && percentObject);
  auto* fill = fillObject->GetComponent<engine::Image>();
  auto& ui = world.GetSystem<engine::UiSystem>();
  auto itemOf = [&](const engine::Graphic* g) {
    ui.BuildDrawList();
    const auto& items = ui.DrawList();
    return std::find_if(items.begin(), items.end(),
                        [g](const engine::UiDrawItem& i) { return i.graphic.Get() == g; });
  };
  for (float fraction : {0.0f, 0.25f, 1.0f}) {
    fill->SetFillAmount(fraction);
    auto item = itemOf(fill);
    ASSERT_NE(item, ui.DrawList().end());
    float full = item->bounds.size.x * item->bounds.size.y;
    EXPECT_NEAR(DrawnArea(*item), full * fraction, full * 0.01f) << "at " << fraction;
  }
  auto* percent = percentObject->GetComponent<engine::Text>();
  auto text = itemOf(percent);
  ASSERT_NE(text, ui.DrawList().end());
  for (auto beneath = ui.DrawList().begin(); beneath != text; ++beneath) {
    if (Overlap(beneath->bounds, text->bounds)) {
      EXPECT_NE(beneath->color, text->color)
          << "the percentage is drawn over " << beneath->graphic->Name() << " in its own colour";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(StartupScenes, ProgressBar, ::testing::Values("Splash", "Loading"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(StartupFlow, SplashToMenuToLoadingToGameplayWithTheIntroOnTheFirstEntryOnly) {
  scenes->LoadScene("Splash");
  Run(0.1);  // a fresh install asks for consent first
  auto* accept = world.GetSystem<kit::ConsentForm>().ButtonNamed("Accept");
  ASSERT_NE(accept, nullptr);
  accept->onClick.Invoke();
  ASSERT_TRUE(RunUntilScene("MainMenu", 10));
  Run(0.04);  // the menu starts on its first frame
  EXPECT_EQ(Count("MainMenu:Started"), 1);
  auto* play = world.Find("MenuCanvas/Main/Play");
  ASSERT_NE(play, nullptr);
  play->GetComponent<engine::Button>()->onClick.Invoke();
  ASSERT_TRUE(RunUntilScene("Loading"));
  // Play asks for an interstitial; the player closes it if one was ready.
  kit::MobileAds& ads = world.GetSystem<kit::MobileAds>();
  if (ads.Showing()) ads.CloseShowing();
  ASSERT_TRUE(RunUntilScene("Gameplay"));
  EXPECT_TRUE(game::GameManager::Instance->IsCurrentScene(game::SceneNames::Gameplay));

  // First entry: the intro plays, then the level starts.
  Run(0.1);
  EXPECT_NE(world.Find("IntroCutScene"), nullptr);
  EXPECT_EQ(Count("Gameplay:StartCinematic:Started"), 1);
  EXPECT_EQ(Count("Gameplay:Level1:Started"), 0);
  EXPECT_FALSE(PreferenceManager::IsFirstTimeLevelPlaying());
  // A key skips the rest (played out, it ends the same way: see below).
  world.GetSystem<engine::InputSystem>().TapButton(engine::InputSystem::kAnyButton);
  Run(0.1);
  EXPECT_EQ(Count("Gameplay:StartCinematic:Ended"), 1);
  EXPECT_EQ(Count("Gameplay:Level1:Started"), 1);
  EXPECT_EQ(world.Find("IntroCutScene"), nullptr);
  ASSERT_TRUE(game::LevelManager::Instance);
  ASSERT_NE(game::LevelManager::Instance->GetCurrentLevel(), nullptr);
  // Built under the scene's level parent, whichever level the list holds first.
  EXPECT_EQ(game::LevelManager::Instance->GetCurrentLevel()->GetTransform().Parent(),
            &world.Find("Levels")->GetTransform());

  // A later entry starts the level at once.
  scenes->LoadScene("Gameplay");
  ASSERT_TRUE(RunUntilScene("Gameplay"));
  Run(0.1);
  EXPECT_EQ(world.Find("IntroCutScene"), nullptr);
  EXPECT_EQ(Count("Gameplay:StartCinematic:Started"), 1);
  EXPECT_EQ(Count("Gameplay:Level1:Started"), 2);
  for (auto& l : log.lines) {
    // An interstitial not loaded yet when play is pressed is the ad manager's error line.
    bool adNotReady = l.text == "Interstitial ad is not ready yet.";
    if (l.level == engine::LogLevel::Error && !adNotReady) ADD_FAILURE() << l.text;
  }
  EXPECT_EQ(OtherErrors(), 0) << log.lines.front().text;
}

// Skipped or played out, the intro ends the same way: the level starts once, the intro is
// gone and will not come back; a skip only comes sooner.
TEST_F(StartupFlow, ASkippedIntroGoesOnAsAPlayedOutOneWould) {
  struct Outcome {
    int ended, levelStarted;
    bool introGone, firstTime;
    std::vector<std::string> cutscene;
    double endedAt;
  };
  auto play = [this](bool skip) {
    PreferenceManager::SetIsFirstTimeLevelPlaying(true);
    events.clear();
    cutscene.clear();
    scenes->LoadScene("Gameplay");
    Run(2);
    double endedAt = -1;
    if (skip) world.GetSystem<engine::InputSystem>().TapButton(engine::InputSystem::kAnyButton);
    for (double t = 0; t < 13 && endedAt < 0; t += 0.02) {
      world.RunFrame(0.02);
      if (Count("Gameplay:StartCinematic:Ended")) endedAt = world.GetTime().GameTime();
    }
    Run(13);  // past where the intro would have ended
    return Outcome{Count("Gameplay:StartCinematic:Ended"),
                   Count("Gameplay:Level1:Started"),
                   world.Find("IntroCutScene") == nullptr,
                   PreferenceManager::IsFirstTimeLevelPlaying(),
                   cutscene,
                   endedAt};
  };
  world.CreateObject("GameManager")->AddComponent<game::GameManager>();
  Outcome played = play(false);
  double start = world.GetTime().GameTime();
  Outcome skipped = play(true);
  for (const Outcome* o : {&played, &skipped}) {
    EXPECT_EQ(o->ended, 1);
    EXPECT_EQ(o->levelStarted, 1);
    EXPECT_TRUE(o->introGone);
    EXPECT_FALSE(o->firstTime);
  }
  EXPECT_EQ(played.cutscene, (std::vector<std::string>{"started intro", "ended intro"}));
  EXPECT_EQ(skipped.cutscene,
            (std::vector<std::string>{"started intro", "skipped intro", "ended intro"}));
  EXPECT_LT(skipped.endedAt - start, 2.2) << "the level starts right after the skip";
  EXPECT_EQ(OtherErrors(), 0) << log.Text(engine::LogLevel::Error);
}

TEST_F(StartupFlow, TheHubOfAReloadedGameplaySceneTakesOver) {
  scenes->LoadScene("Gameplay");
  world.RunFrame(0.02);
  engine::Ref<game::GameEventHandler> first = game::GameEventHandler::Instance;
  ASSERT_TRUE(first);
  scenes->LoadScene("Gameplay");
  world.RunFrame(0.02);
  EXPECT_FALSE(first);
  ASSERT_TRUE(game::GameEventHandler::Instance);
  EXPECT_EQ(game::GameEventHandler::Instance->GetGameObject().Name(), "Hub");
}

TEST_F(StartupFlow, ALaterServicesSingletonDestroysItsOwnObjectAndTheFirstStays) {
  scenes->LoadScene("Splash");
  world.RunFrame(0.02);
  auto* first = game::EventManager::Instance();
  ASSERT_NE(first, nullptr);
  engine::Ref<engine::GameObject> copy = world.CreateObject("Events2");
  copy->AddComponent<game::EventManager>();
  world.RunFrame(0.02);
  EXPECT_EQ(game::EventManager::Instance(), first);
  EXPECT_FALSE(copy);
}

TEST_F(StartupFlow, AMissingIntroIsLoggedAndTheLevelStartsDirectly) {
  // The shipped assets without the intro template.
  auto root = std::filesystem::path(SKEETER_TEST_BINARY_DIR) / "no_intro_assets";
  std::filesystem::remove_all(root);
  std::filesystem::copy(SKEETER_ASSETS_DIR, root, std::filesystem::copy_options::recursive);
  std::filesystem::remove(root / "resources/Prefabs/IntroCutScene.json");
  assets->SetRoot(root);
  world.CreateObject("GameManager")->AddComponent<game::GameManager>();
  scenes->LoadScene("Gameplay");
  Run(0.2);
  EXPECT_TRUE(log.Contains("Failed to load prefab from Resources/Prefabs/IntroCutScene"));
  EXPECT_EQ(Count("Gameplay:Level1:Started"), 1);
  EXPECT_FALSE(PreferenceManager::IsFirstTimeLevelPlaying());
}

TEST_F(StartupFlow, DesignEventsGoToTheEventLogOfTheDataDirectory) {
  auto dir = std::filesystem::path(SKEETER_TEST_BINARY_DIR) / "event_log";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  game::EventManager::UseDataDirectory(dir);
  game::EventManager::SendDesignEvent("Gameplay:Level", "3:Started");
  game::EventManager::UseDataDirectory({});
  std::ifstream in(dir / "analytics_events.jsonl");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, R"({"event":"Gameplay:Level3:Started"})");
  EXPECT_EQ(events, std::vector<std::string>{"Gameplay:Level3:Started"});
}

/*
 * Tests scene naming, the saved level and both forms of LoadScene on the game manager. The fixture
 * gives PreferenceManager an in-memory store, so a level set there is what a new GameManager picks
 * up. It also points the asset database at the real assets, from which MainMenu is loaded. Frames
 * are run by hand, and the loading display is sampled from a Watch component as they pass.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"

using game::GameManager;
using game::SceneNames;

namespace {

// Samples in LateUpdate, so it sees the values left by the frame's ordinary updates.
struct Watch : engine::Component {
  std::function<void()> record;
  void LateUpdate() override { record(); }
};

class GameManagerTest : public ::testing::Test {
 protected:
  GameManagerTest() {
    game::PreferenceManager::UseStore(&store);
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
  }
  // The static PreferenceManager would otherwise keep a pointer to the store, which is destroyed
  // right after this body.
  ~GameManagerTest() override { game::PreferenceManager::UseStore(nullptr); }

  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  // Declared after the world because it uses the world's log; it is also destroyed first.
  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
};

}  // namespace

TEST(GameManagerNames, EveryMemberHasItsSceneAndOthersHaveNone) {
  EXPECT_EQ(GameManager::GetSceneName(SceneNames::Splash), "Splash");
  EXPECT_EQ(GameManager::GetSceneName(SceneNames::MainMenu), "MainMenu");
  EXPECT_EQ(GameManager::GetSceneName(SceneNames::Loading), "Loading");
  EXPECT_EQ(GameManager::GetSceneName(SceneNames::Gameplay), "Gameplay");
  // 7 is none of the four members above, and such a value gives an empty name instead of failing.
  EXPECT_EQ(GameManager::GetSceneName(static_cast<SceneNames>(7)), "");
}

TEST_F(GameManagerTest, TakesTheSavedLevelAndSurvivesASceneLoad) {
  game::PreferenceManager::SetCurrentLevel(4);
  // Held by Ref, because a Ref turns false if the scene load destroys the manager. That makes the
  // later EXPECT_TRUE(manager) the actual survival check.
  engine::Ref<GameManager> manager = world.CreateObject("GameManager")->AddComponent<GameManager>();
  EXPECT_EQ(manager->CurrentLevel, 4);
  manager->LoadScene(SceneNames::MainMenu);
  world.RunFrame(0.02);
  EXPECT_TRUE(manager);
  EXPECT_TRUE(manager->IsCurrentScene(SceneNames::MainMenu));
  EXPECT_FALSE(manager->IsCurrentScene(SceneNames::Gameplay));
}

TEST_F(GameManagerTest, TheAsyncLoadShowsZeroThenAHundredPercent) {
  auto* manager = world.CreateObject("GameManager")->AddComponent<GameManager>();
  auto* canvas = world.CreateObject("Loading");
  auto* image = canvas->AddComponent<engine::Image>();
  auto* text = world.CreateObject("Percent", &canvas->GetTransform())->AddComponent<engine::Text>();
  // What the loading screen shows at the end of each frame it is drawn in.
  std::vector<std::string> shown;
  std::vector<float> fills;
  auto* watch = canvas->AddComponent<Watch>();
  watch->record = [&] {
    // A value is added only when it differs from the last one, so four frames shrink to the
    // distinct steps: 0% then 100%, and 0 then 1.
    if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
    if (fills.empty() || fills.back() != image->FillAmount()) fills.push_back(image->FillAmount());
  };
  manager->LoadScene(SceneNames::MainMenu, image, text);
  for (int frame = 0; frame < 4; ++frame) world.RunFrame(0.02);
  EXPECT_TRUE(manager->IsCurrentScene(SceneNames::MainMenu));
  EXPECT_EQ(shown, (std::vector<std::string>{"0%", "100%"}));
  EXPECT_EQ(fills, (std::vector<float>{0, 1}));
  // The displayed progress is not the raw load progress: a raw 0.45 is shown as half done.
  EXPECT_EQ(GameManager::PercentText(GameManager::DisplayProgress(0.45f)), "50%");
}

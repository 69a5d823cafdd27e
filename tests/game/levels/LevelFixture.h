/*
 * Builds a small world in code, with the hub, game manager, mosquito, camera, HUD and recording
 * result panels that a level manager needs, so that tests can play level templates from the assets
 * folder without loading a scene. The constructor makes everything but the level manager;
 * MakeManager wires those objects into one, and Start also begins the level. Tests then raise hub
 * events or call the manager, step time with Run, and read the outcome from the fixture's
 * pointers, the panels' records and the log.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/guidance/CountdownTimer.h"
#include "game/levels/guidance/DestinationArrow.h"
#include "game/mosquito/MosquitoAreaHandler.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/ui/panels/ResultPanels.h"
#include "kit/camera/FollowCamera.h"
#include "kit/locomotion/CreatureController.h"
#include "support/LogCapture.h"

namespace leveltest {

// Result panels that write down what they are asked.
struct Panels : game::ResultPanels {
  // The two LevelComplete overloads are recorded apart, so a test can tell which ending a level
  // took: LevelComplete(1) leaves {1} here, while the form without a delay only raises
  // `completions`.
  std::vector<float> delayedCompletions;
  int completions = 0;
  std::vector<int> ticked;
  std::string mainObjective;
  void LevelComplete(float delay) override { delayedCompletions.push_back(delay); }
  void LevelComplete() override { ++completions; }
  void SetTaskInfo(const std::vector<game::Task>&) override {}
  void AdjustUiAccordingToLevel(game::LevelType) override {}
  void OnTaskComplete(int taskNo) override { ticked.push_back(taskNo); }
  void UpdateMainObjective(const std::string& obj) override { mainObjective = obj; }
};

// A gameplay scene made in code around the shipped level templates and objectives.
class LevelFixture : public ::testing::Test {
 protected:
  LevelFixture() {
    // The in-memory store goes in before any game component exists, so preferences they read or
    // write from here on stay within this test.
    game::PreferenceManager::UseStore(&store);
    assets = &world.GetSystem<engine::AssetDatabase>();
    assets->SetRoot(SKEETER_ASSETS_DIR);
    hub = world.CreateObject("Hub")->AddComponent<game::GameEventHandler>();
    gameManager = world.CreateObject("GameManager")->AddComponent<game::GameManager>();
    auto* mosquito = world.CreateObject("Mosquito");
    area = mosquito->AddComponent<game::MosquitoAreaHandler>();
    sucking = mosquito->AddComponent<game::MosquitoBloodSuckingController>();
    locomotion = mosquito->AddComponent<kit::CreatureController>();
    camera = world.CreateObject("Camera")->AddComponent<kit::FollowCamera>();
    // Neither value is one the tests expect, so a pitch of 0 after the start shows that the level
    // wrote it.
    camera->targetYaw = camera->targetPitch = -1;
    auto* hud = world.CreateObject("Hud");
    objectiveText =
        world.CreateObject("Objective", &hud->GetTransform())->AddComponent<engine::Text>();
    objImg =
        world.CreateObject("ObjImg", &hud->GetTransform())->AddComponent<engine::RectTransform>();
    for (int i = 0; i < 2; ++i) {
      auto* line = world.CreateObject("Optional", &hud->GetTransform());
      optional.push_back(line->AddComponent<engine::Text>());
      // Hidden at first, so the lines found active after a start are the ones the level turned on.
      line->SetActive(false);
    }
    timer = world.CreateObject("Timer")->AddComponent<game::CountdownTimer>();
    auto* arrowObject = world.CreateObject("Arrow");
    arrow = arrowObject->AddComponent<game::DestinationArrow>();
    pointer = world.CreateObject("Pointer", &arrowObject->GetTransform());
    panels = world.CreateObject("Panels")->AddComponent<Panels>();
  }
  // The body runs before the members are destroyed, so PreferenceManager has let go of `store` by
  // the time it dies.
  ~LevelFixture() override { game::PreferenceManager::UseStore(nullptr); }

  engine::TemplateRef<game::Level> LevelTemplate(const std::string& name) {
    return engine::TemplateRef<game::Level>(assets->Load<engine::Template>("levels/" + name));
  }

  // A level manager over these templates, at the given level index.
  game::LevelManager* MakeManager(std::vector<std::string> levels, int index,
                                  std::vector<float> heights = {120, 160, 200}) {
    // The level to play is chosen through the game manager, not the level manager: an index of 3
    // here makes StartLevel look for GameLevels[3].
    gameManager->CurrentLevel = index;
    auto* o = world.CreateObject("LevelManager");
    // Kept inactive until the references below are set, so whatever runs on activation does not
    // meet a half-filled manager.
    o->SetActive(false);
    auto* m = o->AddComponent<game::LevelManager>();
    m->player = &area->GetTransform();
    m->mAnimal = locomotion;
    m->thirdPersonCamera = camera;
    m->objectiveText = objectiveText;
    m->ObjImg = objImg;
    m->ObjImgHeight = std::move(heights);
    for (auto* line : optional) m->optionalObjectives_Text.push_back(line);
    m->countdownTimer = timer;
    m->arrow = arrow;
    m->Objective =
        assets->Load<game::DrainAmountOfBlood_Objective>("data/objectives/LevelBlood.json");
    // A name's position in `levels` is its level index, so playing index 4 takes at least five
    // names.
    for (auto& l : levels) m->GameLevels.push_back(LevelTemplate(l));
    o->SetActive(true);
    return m;
  }

  // Runs no frame, so checks made straight after it see the level before time has moved. A test
  // that starts a second level first destroys the earlier manager's object and runs a frame.
  game::LevelManager* Start(std::vector<std::string> levels, int index,
                            std::vector<float> heights = {120, 160, 200}) {
    auto* m = MakeManager(std::move(levels), index, std::move(heights));
    m->StartLevel();
    return m;
  }

  // Steps whole frames of 0.02 s. Rounding in the sum can add a frame, so tests check a delay with
  // room on both sides, such as 1.9 s and 2.1 s around two seconds.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.02) world.RunFrame(0.02);
  }

  // Declared first because the store and the log capture are built from its log; it is therefore
  // also destroyed after them.
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
  testing_support::LogCapture log{world.GetLog()};
  engine::AssetDatabase* assets = nullptr;
  game::GameEventHandler* hub = nullptr;
  game::GameManager* gameManager = nullptr;
  game::MosquitoAreaHandler* area = nullptr;
  game::MosquitoBloodSuckingController* sucking = nullptr;
  kit::CreatureController* locomotion = nullptr;
  kit::FollowCamera* camera = nullptr;
  engine::Text* objectiveText = nullptr;
  engine::RectTransform* objImg = nullptr;
  std::vector<engine::Text*> optional;
  game::CountdownTimer* timer = nullptr;
  game::DestinationArrow* arrow = nullptr;
  engine::GameObject* pointer = nullptr;
  Panels* panels = nullptr;
};

}  // namespace leveltest

/*
 * Builds the world that the powerup tests run in. The constructor makes the hub and game manager
 * first, then the player, then the powerup manager that points at it, and ends with one frame.
 * From there a test steps time with Run, and the events that the recorder passes to the sink land
 * in the journal, where Times can search them. Member order matters, because the journal, store
 * and log depend on when the world is built and destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/mosquito/Invisibility.h"
#include "game/mosquito/MosquitoAreaHandler.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/mosquito/MosquitoHealthManager.h"
#include "game/mosquito/MosquitoInputController.h"
#include "game/powerups/PowerupManager.h"
#include "kit/locomotion/CreatureController.h"
#include "support/LogCapture.h"

namespace poweruptest {

// A gameplay scene's hub and game manager, the mosquito with its flight speeds (hover 0.75;
// fly 2.2, sprint 4), area, health and invisible look, and a powerup manager over the shipped
// table. Saved upgrade levels live in memory; what the world records is kept with its game time.
class PowerupWorld : public ::testing::Test {
 protected:
  struct Entry {
    double time;
    engine::RecordedEvent event;
  };

  PowerupWorld() {
    // The in-memory store is in place before any component exists, so preferences read or written
    // while components are added already go to it.
    game::PreferenceManager::UseStore(&store);
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    hub = world.CreateObject("Hub")->AddComponent<game::GameEventHandler>();
    gameManager = world.CreateObject("GameManager")->AddComponent<game::GameManager>();
    world.Layers().SetName(8, "Animal");
    player = world.CreateObject("Mosquito");
    player->SetTag("Animal");
    player->SetLayer(8);
    collider = player->AddComponent<engine::SphereCollider>();
    animal = player->AddComponent<kit::CreatureController>();
    animal->speedSets = {{"Safe", {{"Hover", 0.75f, 240}}},
                         {"Fly", {{"Fly", 2.2f, 300}, {"Sprint", 4, 360}}}};
    animal->currentSpeedIndex = 1;
    area = player->AddComponent<game::MosquitoAreaHandler>();
    sucking = player->AddComponent<game::MosquitoBloodSuckingController>();
    input = player->AddComponent<game::MosquitoInputController>();
    health = player->AddComponent<game::MosquitoHealthManager>();
    look = player->AddComponent<game::Invisibility>();
    look->SetEnabled(false);
    auto* managerObject = world.CreateObject("Powerups");
    // Switched off while the manager is added and given its table and player, so that it is first
    // activated with both already set.
    managerObject->SetActive(false);
    manager = managerObject->AddComponent<game::PowerupManager>();
    manager->powerupTable = world.GetSystem<engine::AssetDatabase>().Load<game::PowerupTable>(
        "data/powerups/Powerups.json");
    manager->Player = player;
    managerObject->SetActive(true);
    // The sink holds this fixture's address and writes to its journal, so it must not be called
    // once the fixture is gone.
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          journal.push_back({world.GetTime().GameTime(), e});
        });
    world.RunFrame(0.02);
  }
  // This body runs before the members are destroyed, so the preferences let go of the store while
  // it still exists.
  ~PowerupWorld() override { game::PreferenceManager::UseStore(nullptr); }

  void Run(double seconds) {
    // Steps of 0.02 s add up with rounding error, and the 1e-9 margin keeps a sum just under the
    // target from causing an extra frame. Run(0.1) gives five frames; a length between steps
    // rounds up, so Run(0.03) gives two.
    for (double t = 0; t < seconds - 1e-9; t += 0.02) world.RunFrame(0.02);
  }
  double Now() const { return world.GetTime().GameTime(); }
  // The game times of the records of this kind and name whose args hold `type`.
  std::vector<double> Times(const std::string& kind, const std::string& name,
                            const std::string& type = "") const {
    std::vector<double> out;
    for (const auto& e : journal) {
      if (e.event.kind != kind || e.event.name != name) continue;
      // An empty type turns this filter off. With a type given, a record that has none reads as ""
      // and is left out.
      if (!type.empty() && e.event.args.value("type", "") != type) continue;
      out.push_back(e.time);
    }
    return out;
  }
  std::vector<float> Speeds() const {
    return {animal->speedSets[0].speeds[0].position, animal->speedSets[1].speeds[0].position,
            animal->speedSets[1].speeds[1].position};
  }

  // Before the world: objects going down with it still publish.
  std::vector<Entry> journal;
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  // Takes the world's log, as the capture below does, so both are declared after the world and
  // destroyed before it.
  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
  testing_support::LogCapture log{world.GetLog()};
  game::GameEventHandler* hub = nullptr;
  game::GameManager* gameManager = nullptr;
  engine::GameObject* player = nullptr;
  engine::SphereCollider* collider = nullptr;
  kit::CreatureController* animal = nullptr;
  game::MosquitoAreaHandler* area = nullptr;
  game::MosquitoBloodSuckingController* sucking = nullptr;
  game::MosquitoInputController* input = nullptr;
  game::MosquitoHealthManager* health = nullptr;
  game::Invisibility* look = nullptr;
  game::PowerupManager* manager = nullptr;
};

}  // namespace poweruptest

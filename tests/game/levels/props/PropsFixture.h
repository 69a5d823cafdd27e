/*
 * Sets up a quiet world in which prop tests run game components against an in-memory preference
 * store. The constructor installs the store, points the asset database at the assets and attaches
 * the recorder sink before it creates the hub and the game manager. Tests then advance time with
 * Run and read back the recorded rows with Count and Events.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/RecorderSystem.h"
#include "engine/data/AssetDatabase.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

namespace propstest {

// A world with the shipped assets, the hub and a game manager, whose run log is kept.
class PropsFixture : public ::testing::Test {
 protected:
  PropsFixture() {
    game::PreferenceManager::UseStore(&store);
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) { events.push_back(e); });
    hub = world.CreateObject("Hub")->AddComponent<game::GameEventHandler>();
    gameManager = world.CreateObject("GameManager")->AddComponent<game::GameManager>();
  }
  // The preference manager keeps a pointer to a member of this fixture, so it is cleared before
  // the store is destroyed.
  ~PropsFixture() override { game::PreferenceManager::UseStore(nullptr); }

  int Count(const std::string& kind, const std::string& name) const {
    int n = 0;
    // Each comparison adds 0 or 1, so an event counts only when both its kind and its name match.
    for (const auto& e : events) n += e.kind == kind && e.name == name;
    return n;
  }
  std::vector<engine::RecordedEvent> Events(const std::string& kind,
                                            const std::string& name) const {
    std::vector<engine::RecordedEvent> out;
    for (const auto& e : events) {
      if (e.kind == kind && e.name == name) out.push_back(e);
    }
    return out;
  }
  void Run(double seconds) { testing_support::RunSeconds(world, seconds); }

  // Declared first because the store and the log capture are built from its log; members are
  // destroyed in reverse, so the world outlives both.
  engine::World world = testing_support::QuietWorld();
  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
  testing_support::LogCapture log{world.GetLog()};
  std::vector<engine::RecordedEvent> events;
  game::GameEventHandler* hub = nullptr;
  game::GameManager* gameManager = nullptr;
};

}  // namespace propstest

#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/PreferenceManager.h"
#include "support/LogCapture.h"

namespace testing_support {

// A quiet world on the game's shipped assets, for tests of its real templates and scenes: an
// in-memory preference store as a returning player has it (not the first level ever), and a
// navigation cache of the test's own under the test binaries, so tests never share one.
class ShippedGameWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  explicit ShippedGameWorld(const char* navCache) {
    game::PreferenceManager::UseStore(&store);
    game::PreferenceManager::SetIsFirstTimeLevelPlaying(false);
    world.GetSystem<engine::NavigationSystem>().SetCacheDirectory(
        std::filesystem::path(SKEETER_TEST_BINARY_DIR) / navCache);
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
  }
  ~ShippedGameWorld() override { game::PreferenceManager::UseStore(nullptr); }

  void Run(double seconds) {
    for (int i = 0; i < seconds / kFrame; ++i) world.RunFrame(kFrame);
  }

  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  LogCapture log{world.GetLog()};
  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
};

}  // namespace testing_support

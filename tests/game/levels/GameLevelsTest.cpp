#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <queue>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/PreferenceManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelManager.h"
#include "game/levels/props/BloodBag.h"
#include "support/TestWorld.h"

using game::PreferenceManager;

namespace {

namespace fs = std::filesystem;

// The level indices of assets/levels/LevelNN.json, in order.
std::vector<int> LevelFileIndices() {
  std::vector<int> out;
  const std::regex name(R"(Level(\d\d)\.json)");
  for (const auto& entry : fs::directory_iterator(fs::path(SKEETER_ASSETS_DIR) / "levels")) {
    std::smatch m;
    std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name)) out.push_back(std::stoi(m[1]));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string LevelFile(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "levels/Level%02d.json", index);
  return name;
}

// The shipped Gameplay scene started at a saved level index, as a returning player.
class GameplayAtLevel : public testing_support::TestWorld {
 public:
  explicit GameplayAtLevel(int index) {
    PreferenceManager::UseStore(&store);
    PreferenceManager::SetCurrentLevel(index);
    PreferenceManager::SetCurrentLeveldummy(index + 1);
    PreferenceManager::SetIsFirstTimeLevelPlaying(false);
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    world.GetSystem<engine::AudioSystem>().Clips().SetRoot(SKEETER_ASSETS_DIR);
    world.GetSystem<engine::SceneManager>().LoadScene("Gameplay");
  }
  ~GameplayAtLevel() { PreferenceManager::UseStore(nullptr); }

  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& l : log.lines) {
      if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    }
    return out;
  }

  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
};

// Whether a mosquito-sized body can fly from `from` to `to` through the house as the level
// stands (closed doors block): a flood over cells of free air.
bool Reachable(engine::World& world, engine::Vec3 from, engine::Vec3 to) {
  constexpr float kCell = 0.15f, kRadius = 0.06f;
  const engine::Vec3 lo(-7.2f, 0.0f, -5.2f);
  constexpr std::array<int, 3> kSize{97, 18, 70};
  uint32_t mask = engine::Physics::GetMask(world, {"Default", "Ground", "Furniture", "Wall"});
  auto cellOf = [&](engine::Vec3 p) {
    return std::array<int, 3>{static_cast<int>(std::floor((p.x - lo.x) / kCell)),
                              static_cast<int>(std::floor((p.y - lo.y) / kCell)),
                              static_cast<int>(std::floor((p.z - lo.z) / kCell))};
  };
  auto centre = [&](const std::array<int, 3>& c) {
    return lo + engine::Vec3((c[0] + 0.5f) * kCell, (c[1] + 0.5f) * kCell, (c[2] + 0.5f) * kCell);
  };
  auto inside = [&](const std::array<int, 3>& c) {
    for (int i = 0; i < 3; ++i) {
      if (c[i] < 0 || c[i] >= kSize[i]) return false;
    }
    return true;
  };
  auto free = [&](const std::array<int, 3>& c) {
    return engine::Physics::OverlapSphere(world, centre(c), kRadius, mask, false).empty();
  };
  std::array<int, 3> start = cellOf(from), goal = cellOf(to);
  if (!inside(start) || !inside(goal)) return false;
  std::set<std::array<int, 3>> seen{start};
  std::queue<std::array<int, 3>> open;
  open.push(start);
  while (!open.empty()) {
    auto c = open.front();
    open.pop();
    if (c == goal) return true;
    for (int axis = 0; axis < 3; ++axis) {
      for (int step : {-1, 1}) {
        auto next = c;
        next[axis] += step;
        // The goal cell holds the bag's own trigger only; solid furniture under it is fine.
        if (!inside(next) || seen.count(next) || (next != goal && !free(next))) continue;
        seen.insert(next);
        open.push(next);
      }
    }
  }
  return false;
}

class LevelTemplate : public ::testing::TestWithParam<int> {};

}  // namespace

// Each level file the game ships is built by the Gameplay scene at its own index: the scene's
// list names it there, it builds with no error, its humans stand on the humans' navigation
// mesh, and a level that wants blood has a bag the mosquito can fly to from its start.
TEST_P(LevelTemplate, BuildsInTheGameWithHumansOnTheMeshAndABagInReach) {
  const int index = GetParam();
  GameplayAtLevel game(index);
  game.Run(2.5);
  for (const std::string& e : game.Errors()) ADD_FAILURE() << "error: " << e;

  auto* manager = game::LevelManager::Instance.Get();
  ASSERT_NE(manager, nullptr);
  ASSERT_LT(index, static_cast<int>(manager->GameLevels.size()));
  ASSERT_TRUE(manager->GameLevels[index]);
  EXPECT_EQ(manager->GameLevels[index].Get()->AssetPath(), LevelFile(index))
      << "Gameplay.json's GameLevels must list the file at its index";
  game::Level* level = manager->GetCurrentLevel();
  ASSERT_NE(level, nullptr);

  auto& nav = game.world.GetSystem<engine::NavigationSystem>();
  for (const auto& human : level->Humans) {
    ASSERT_TRUE(human) << "a human of the level is missing";
    engine::Vec3 feet = human->GetTransform().Position();
    auto hit = nav.SamplePosition(feet, 0.5f, engine::kNavAllAreas);
    EXPECT_TRUE(hit) << human->Name() << " at " << feet.x << ", " << feet.z
                     << " is off the navigation mesh";
  }

  if (level->BloodNeeded <= 0) return;
  auto bags = level->GetGameObject().GetComponentsInChildren<game::BloodBag>(true);
  ASSERT_FALSE(bags.empty()) << "a level that wants blood needs a bag";
  ASSERT_TRUE(level->PlayerPosition);
  engine::Vec3 start = level->PlayerPosition->Position();
  for (game::BloodBag* bag : bags) {
    EXPECT_TRUE(Reachable(game.world, start, bag->GetTransform().Position()))
        << bag->GetGameObject().Name() << " cannot be reached from the start";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelTemplate, ::testing::ValuesIn(LevelFileIndices()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Past the last of the game's levels the saved index restarts at a random level from the
// eighth on; the displayed number keeps counting.
TEST(GameLevelsWrap, AfterTheLastLevelASavedIndexFromSevenToTheLastIsDrawn) {
  GameplayAtLevel game(0);
  game.Run(0.1);
  auto* manager = game::LevelManager::Instance.Get();
  ASSERT_NE(manager, nullptr);
  const int count = static_cast<int>(manager->GameLevels.size());
  ASSERT_GE(count, 15) << "the game ships at least fifteen levels";
  std::set<int> drawn;
  for (int run = 0; run < 400; ++run) {
    PreferenceManager::SetCurrentLevel(count - 1);
    PreferenceManager::SetCurrentLeveldummy(count + run);
    manager->UnlockNextLevel();
    int saved = PreferenceManager::CurrentLevel();
    ASSERT_GE(saved, 7);
    ASSERT_LT(saved, count);
    ASSERT_EQ(PreferenceManager::CurrentLeveldummy(), count + run + 1);
    drawn.insert(saved);
  }
  EXPECT_EQ(static_cast<int>(drawn.size()), count - 7) << "every level from the eighth is drawn";
  PreferenceManager::SetCurrentLevel(count - 2);
  manager->UnlockNextLevel();
  EXPECT_EQ(PreferenceManager::CurrentLevel(), count - 1) << "no wrap before the last level";
}

/*
 * Plays the shipped cut-scenes frame by frame and watches the wife, the mosquito, the caption and
 * the log. The parameterised suite runs each scene alone and checks after every frame that the
 * wife is inside one of the areas listed for it, then counts the chase entries the recorder sink
 * collected. The second test builds a small level that places an end scene under another name, to
 * show that its internal references and the overridden caption survive the placement.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/cutscene/CutscenePlayer.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/core/PreferenceManager.h"
#include "game/humans/chase/HumanChaseMosquito.h"
#include "support/TestWorld.h"

namespace {

// A floor area of the house the chasing wife may stand in (x, z), clear of the walls.
struct Area {
  const char* name;
  float minX, minZ, maxX, maxZ;
  // The bounds are inclusive, so areas that share an edge leave no gap between them; height is
  // ignored.
  bool Holds(engine::Vec3 p) const {
    return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ;
  }
};
constexpr Area kLiving{"living room", -6.7f, -4.7f, -0.3f, -0.6f};
constexpr Area kKitchen{"kitchen", 0.3f, -4.7f, 6.7f, -0.6f};
// Bridges the living room, which ends at x = -0.3, and the kitchen, which begins at x = 0.3.
// Crossing anywhere but z -3.2 to -2.2 counts as walking through the wall.
constexpr Area kLivingKitchenDoor{"living-kitchen doorway", -0.3f, -3.2f, 0.3f, -2.2f};
constexpr Area kHall{"hall", -6.7f, -0.2f, 6.7f, 1.2f};
constexpr Area kParents{"parents' bedroom", -6.7f, 1.6f, -2.3f, 4.8f};

struct Scene {
  const char* file;
  std::vector<Area> areas;
  const char* caption;  // the object a track shows near the end
};
// GoogleTest calls this to print a parameter, so a failure names the scene file.
void PrintTo(const Scene& s, std::ostream* os) { *os << s.file; }

// Each shipped cut-scene played through on its own (the house is not needed: nobody
// collides): it loads cleanly, the wife swats, trips and gets up, stays in the rooms the scene
// is set in, and its caption or title comes up.
class CutsceneScene : public ::testing::TestWithParam<Scene> {
 protected:
  void SetUp() override {
    game::PreferenceManager::UseStore(&prefs);
    assets = &t.world.GetSystem<engine::AssetDatabase>();
    assets->SetRoot(SKEETER_ASSETS_DIR);
    t.world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          if (e.kind == "chase") chase.push_back(e.name);
        });
  }
  // prefs is a member and dies with the fixture, so the static pointer to it is dropped first.
  void TearDown() override { game::PreferenceManager::UseStore(nullptr); }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(chase.begin(), chase.end(), name));
  }

  // Declared before prefs, which takes its log from this world.
  testing_support::TestWorld t;
  engine::PreferenceStore prefs{engine::PreferenceStore::InMemory{}, t.world.GetLog()};
  engine::AssetDatabase* assets = nullptr;
  std::vector<std::string> chase;
};

TEST_P(CutsceneScene, TheChaseStaysInItsRoomsWithSwatsAndAFall) {
  const Scene& scene = GetParam();
  auto file = assets->Load<engine::Template>(scene.file);
  ASSERT_TRUE(file) << t.log.Text(engine::LogLevel::Error);
  engine::GameObject* root = engine::Instantiate(*file);
  ASSERT_NE(root, nullptr);
  auto* player = root->GetComponent<engine::CutscenePlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->IsPlaying());
  auto* wife = root->GetComponentInChildren<game::HumanChaseMosquito>(true);
  ASSERT_NE(wife, nullptr);
  engine::Transform* mosquito = root->GetTransform().Find("Mosquito");
  ASSERT_NE(mosquito, nullptr);
  // The reference between the two parts has to resolve within the instantiated scene, not merely
  // be set.
  EXPECT_EQ(wife->mosquito.Get(), mosquito);
  engine::Transform* caption = root->GetTransform().Find(scene.caption);
  ASSERT_NE(caption, nullptr);

  bool captionShown = false;
  engine::Vec3 mosquitoStart = mosquito->Position();
  // The intro starts the level at its very end, which needs the gameplay scene.
  double until = player->Duration() - 0.05;
  for (double time = 0; time < until; time += 0.02) {
    t.world.RunFrame(0.02);
    engine::Vec3 at = wife->GetTransform().Position();
    bool inside = false;
    for (const Area& a : scene.areas) inside = inside || a.Holds(at);
    // Fatal, so the first frame outside is reported with its time and position and the rest is not
    // played.
    ASSERT_TRUE(inside) << "at " << time << " s the wife is at " << at.x << ", " << at.z;
    // Remembers that the caption was visible in at least one frame; it need not be visible when
    // the loop ends.
    captionShown = captionShown || caption->GetGameObject().ActiveInHierarchy();
  }
  EXPECT_EQ(t.log.Count(engine::LogLevel::Error), 0) << t.log.Text(engine::LogLevel::Error);
  EXPECT_EQ(t.log.Count(engine::LogLevel::Warning), 0) << t.log.Text(engine::LogLevel::Warning);
  EXPECT_GE(Count("swat"), 1);
  EXPECT_GE(Count("smack"), 1);
  // Exactly one fall is expected, while swats, smacks and fall sounds may repeat.
  EXPECT_EQ(Count("fell"), 1);
  EXPECT_GE(Count("fall-sound"), 1);
  EXPECT_TRUE(captionShown);
  // The mosquito must end more than one unit from its start, which fails if its track never moves
  // it.
  EXPECT_GT(glm::distance(mosquito->Position(), mosquitoStart), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, CutsceneScene,
    ::testing::Values(Scene{"resources/Prefabs/IntroCutScene.json",
                            {kLiving, kKitchen, kLivingKitchenDoor},
                            "IntroCanvas/Title"},
                      Scene{"templates/cutscenes/EndKitchen.json", {kKitchen}, "Canvas/Caption"},
                      Scene{"templates/cutscenes/EndLiving.json", {kLiving}, "Canvas/Caption"},
                      Scene{"templates/cutscenes/EndBedroom.json", {kParents}, "Canvas/Caption"},
                      Scene{"templates/cutscenes/EndHall.json", {kHall}, "Canvas/Caption"}),
    [](const auto& info) {
      // Test names may not hold slashes or dots, so the folder and extension are cut:
      // "templates/cutscenes/EndHall.json" gives "EndHall".
      std::string f = info.param.file;
      f = f.substr(f.rfind('/') + 1);
      return f.substr(0, f.find('.'));
    });

// An end scene placed in a level as the level data does it (renamed, inactive, its caption
// changed): it refers to its own parts under its new name and shows the level's caption.
TEST(EndScenePlacement, ALevelPlacesItUnderItsOwnNameWithItsOwnCaption) {
  // The shipped assets, and a level of our own beside them.
  auto root = std::filesystem::path(SKEETER_TEST_BINARY_DIR) / "end_scene_assets";
  // Leftovers of an earlier run are removed first, as creating a symlink that already exists would
  // throw.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "probe");
  for (const auto& entry : std::filesystem::directory_iterator(SKEETER_ASSETS_DIR)) {
    // Linking the shipped assets lets the probe level refer to their templates by the usual paths
    // without copying them or writing into the real folder.
    std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
  }
  // The temporary stream is closed at the end of this statement, so the level is complete on disk
  // before it is loaded.
  std::ofstream(root / "probe/Level11.json") << R"({
    "name": "Level11",
    "children": [
      { "name": "EndScene", "template": "templates/cutscenes/EndKitchen.json", "active": false,
        "overrides": { "Canvas/Caption/Line": { "components": { "Text": { "text": "The cake is ruined!" } } } } }
    ]
  })";
  testing_support::TestWorld t;
  engine::PreferenceStore prefs{engine::PreferenceStore::InMemory{}, t.world.GetLog()};
  game::PreferenceManager::UseStore(&prefs);
  auto& assets = t.world.GetSystem<engine::AssetDatabase>();
  assets.SetRoot(root);
  auto file = assets.Load<engine::Template>("probe/Level11.json");
  ASSERT_TRUE(file) << t.log.Text(engine::LogLevel::Error);
  engine::GameObject* level = engine::Instantiate(*file);
  ASSERT_NE(level, nullptr);
  engine::Transform* found = level->GetTransform().Find("EndScene");
  ASSERT_NE(found, nullptr);
  engine::GameObject* scene = &found->GetGameObject();
  auto* player = scene->GetComponent<engine::CutscenePlayer>();
  ASSERT_NE(player, nullptr);
  // The scene is placed inactive, so its player must wait until SetActive below.
  EXPECT_FALSE(player->IsPlaying());
  auto* wife = scene->GetComponentInChildren<game::HumanChaseMosquito>(true);
  ASSERT_NE(wife, nullptr);
  // Looked up under the placed object, so a reference to anything but this scene's own mosquito
  // fails.
  EXPECT_EQ(wife->mosquito.Get(), found->Find("Mosquito"));
  engine::Transform* line = found->Find("Canvas/Caption/Line");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetGameObject().GetComponent<engine::Text>()->text, "The cake is ruined!");
  scene->SetActive(true);
  EXPECT_TRUE(player->IsPlaying());
  // Runs past the end, unlike the suite above, to see the player stop by itself.
  t.Run(player->Duration() + 0.1);
  EXPECT_FALSE(player->IsPlaying());
  // The wife must finish more than one unit from this point, so a scene whose clock runs without
  // moving her fails.
  EXPECT_GT(glm::distance(wife->GetTransform().Position(), engine::Vec3(0.8f, 0, -1.3f)), 1.0f);
  EXPECT_EQ(t.log.Count(engine::LogLevel::Error), 0) << t.log.Text(engine::LogLevel::Error);
  // prefs is a local here, so it is detached before the function returns.
  game::PreferenceManager::UseStore(nullptr);
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "support/LogCapture.h"

// The walk-through scene loaded into a fresh world, its navigation cached in a directory of
// the test's own; two frames have run, so colliders are in place and the mesh is built.
class HouseWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;
  // The eyes of a standing child and adult, and the reach of a blow from where a human
  // stands (its feet), as the house was laid out for.
  static constexpr std::array<float, 2> kEyeHeights{1.1f, 1.6f};
  static constexpr float kReach = 1.5f;

  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log{world.GetLog()};
  std::filesystem::path cacheDir;

  void SetUp() override {
    cacheDir =
        std::filesystem::path(SKEETER_TEST_BINARY_DIR) /
        ("nav-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(cacheDir);
    world.GetSystem<engine::NavigationSystem>().SetCacheDirectory(cacheDir);
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    load = world.GetSystem<engine::SceneManager>().LoadScene("House");
    // The scene switches at the end of the first frame and starts in the second.
    world.RunFrame(kFrame);
    world.RunFrame(kFrame);
  }

  engine::NavigationSystem& Nav() { return world.GetSystem<engine::NavigationSystem>(); }
  engine::NavMeshSurface* Surface() {
    return world.FindFirstObjectOfType<engine::NavMeshSurface>();
  }

  engine::GameObject& Object(const std::string& path) {
    engine::GameObject* o = world.Find("House/" + path);
    if (!o) ADD_FAILURE() << "no object House/" << path;
    return o ? *o : *world.Find("House");
  }
  std::vector<engine::GameObject*> ChildrenOf(const std::string& path) {
    std::vector<engine::GameObject*> out;
    engine::GameObject& parent = Object(path);
    for (engine::Transform* child : parent.GetTransform().Children()) {
      out.push_back(&child->GetGameObject());
    }
    return out;
  }

  // The mesh point under `p` when the mesh is there: within 5 cm across and 20 cm up or down.
  bool OnMesh(engine::Vec3 p) {
    auto hit = Nav().SamplePosition(p, 0.25f, engine::NavigationSystem::AllAreas);
    if (!hit) return false;
    engine::Vec3 d = hit->position - p;
    return std::hypot(d.x, d.z) < 0.05f && std::abs(d.y) < 0.2f;
  }

  std::shared_ptr<engine::SceneLoadOperation> load;
};

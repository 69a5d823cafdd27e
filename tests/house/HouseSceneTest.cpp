/*
 * Loads the walk-through scene through the shared fixture and checks that it comes up without
 * errors, that its navigation mesh is baked once and then served from the cache, and that the
 * named rooms have floors on the ground layer.
 */
#include "house/HouseWorld.h"

namespace {

using HouseScene = HouseWorld;

TEST_F(HouseScene, LoadsWithoutDataErrorsAndKeepsItsBakedMeshInTheCache) {
  ASSERT_TRUE(load->Succeeded());
  EXPECT_EQ(world.GetSystem<engine::AssetDatabase>().ErrorCount(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  ASSERT_NE(Surface(), nullptr);
  EXPECT_EQ(Surface()->BakeCount(), 1);
  EXPECT_FALSE(Surface()->LoadedFromCache());
  EXPECT_TRUE(std::filesystem::exists(cacheDir / Surface()->cacheFile));

  // A second world over the same cache loads the mesh instead of baking it.
  engine::World again{engine::WorldOptions{.echoLogToStderr = false}};
  // The directory is set before the scene loads and is the one the fixture's world has just
  // filled, so the surface finds its mesh there.
  again.GetSystem<engine::NavigationSystem>().SetCacheDirectory(cacheDir);
  again.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
  again.GetSystem<engine::SceneManager>().LoadScene("House");
  again.RunFrame(kFrame);
  again.RunFrame(kFrame);
  auto* surface = again.FindFirstObjectOfType<engine::NavMeshSurface>();
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->LoadedFromCache());
  EXPECT_EQ(surface->BakeCount(), 0);
  EXPECT_EQ(again.GetSystem<engine::AssetDatabase>().ErrorCount(), 0);
}

// The rooms the levels talk about, each with its floor on "Ground".
TEST_F(HouseScene, HasEveryRoomWithAGroundFloor) {
  int ground = world.Layers().NameToLayer("Ground");
  ASSERT_GE(ground, 0);
  for (const char* room : {"Hall", "Living", "Kitchen", "Parents", "Child", "Bathroom"}) {
    SCOPED_TRACE(room);
    // A missing floor does not end the loop: Object records a failure and hands back the House
    // root.
    EXPECT_EQ(Object(std::string("Rooms/") + room + "/Floor").Layer(), ground);
  }
}

}  // namespace

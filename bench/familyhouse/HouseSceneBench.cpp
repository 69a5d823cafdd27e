// Loading the house scene (the walk-through with the house template) until its navigation mesh
// is in place: from the navigation cache, and with a fresh bake.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"

namespace {

const std::filesystem::path& CacheDir() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "skeeter-bench-house-nav";
  return dir;
}

// Loads the scene and runs the two frames it takes to switch to it and start it (the surface
// builds its mesh in its Start). False when the mesh did not come the expected way.
bool LoadHouse(bool expectCache) {
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  world.GetSystem<engine::NavigationSystem>().SetCacheDirectory(CacheDir());
  world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
  world.GetSystem<engine::SceneManager>().LoadScene("House");
  world.RunFrame(1.0 / 60);
  world.RunFrame(1.0 / 60);
  auto* surface = world.FindFirstObjectOfType<engine::NavMeshSurface>();
  return surface && world.GetSystem<engine::NavigationSystem>().Mesh() &&
         surface->LoadedFromCache() == expectCache &&
         world.GetSystem<engine::AssetDatabase>().ErrorCount() == 0;
}

void BM_HouseSceneLoadFromNavCache(benchmark::State& state) {
  std::filesystem::remove_all(CacheDir());
  LoadHouse(false);  // fills the cache
  for (auto _ : state) {
    if (!LoadHouse(true)) {
      state.SkipWithError("the house did not load cleanly from the navigation cache");
      return;
    }
  }
}
BENCHMARK(BM_HouseSceneLoadFromNavCache)->Unit(benchmark::kMillisecond);

void BM_HouseSceneLoadWithFreshBake(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(CacheDir());
    state.ResumeTiming();
    if (!LoadHouse(false)) {
      state.SkipWithError("the house did not load cleanly with a fresh bake");
      return;
    }
  }
}
BENCHMARK(BM_HouseSceneLoadWithFreshBake)->Unit(benchmark::kMillisecond);

}  // namespace

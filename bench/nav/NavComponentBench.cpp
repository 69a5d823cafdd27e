#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "bench/house/BoxHouse.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"

namespace {

using namespace engine;
using namespace bench;

constexpr double kFrame = 1.0 / 60.0;

const std::optional<BoxHouse>& House() {
  static const std::optional<BoxHouse> house = [] {
    Log log;
    log.SetMinimumEchoLevel(LogLevel::Warning);
    return LoadBoxHouse(bench::House60File(), log);
  }();
  return house;
}

void AddSource(World& world, Transform& level, const HouseBox& box, NavSourceKind kind) {
  GameObject* object = world.CreateObject(box.kind.empty() ? "Box" : box.kind, &level);
  object->GetTransform().SetPosition(box.center);
  auto* source = object->AddComponent<NavMeshSource>();
  source->kind = kind;
  source->size = box.size;
}

// The benchmark house as NavMeshSource objects under one surface, baked in its first frame.
struct HouseWorld {
  World world{WorldOptions{.echoLogToStderr = false}};

  explicit HouseWorld(const BoxHouse& house) {
    GameObject* level = world.CreateObject("House");
    level->AddComponent<NavMeshSurface>()->agentRadius = house.agentRadius;
    AddSource(world, level->GetTransform(), house.floor, NavSourceKind::Walkable);
    for (const HouseBox& box : house.obstacles)
      AddSource(world, level->GetTransform(), box, NavSourceKind::NotWalkable);
    world.RunFrame(kFrame);
  }
  bool Baked() const {
    const auto* navigation = world.FindSystem<NavigationSystem>();
    return navigation && navigation->Mesh();
  }
};

// A NavMeshAgent walking one human's spots in turn.
struct Walker {
  NavMeshAgent* agent;
  const HouseHuman* human;
  size_t spot;

  // A spot that cannot be reached is passed over for the one after it.
  void HeadOn() {
    for (size_t tries = 0; tries < human->spots.size(); ++tries) {
      spot = (spot + 1) % human->spots.size();
      if (agent->SetDestination(human->spots[spot])) return;
    }
  }
};

// One 1/60 s world frame with `count` agent components: agent i walks human (i mod 100)'s
// spots from spot i / 100 on, as BM_NavCrowdUpdate does with bare crowd agents, and gets its
// next spot once it has arrived. The frame includes the transforms following the crowd.
void BM_NavAgentsComponentFrame(benchmark::State& state, int count) {
  if (!House()) {
    state.SkipWithError("the benchmark house could not be loaded");
    return;
  }
  const BoxHouse& house = *House();
  HouseWorld scene(house);
  if (!scene.Baked()) {
    state.SkipWithError("the benchmark house did not bake");
    return;
  }
  std::vector<Walker> walkers;
  for (int i = 0; i < count; ++i) {
    const HouseHuman& human = house.humans[i % house.humans.size()];
    size_t first = (i / house.humans.size()) % human.spots.size();
    GameObject* object = scene.world.CreateObject("Human");
    object->GetTransform().SetPosition(human.spots[first]);
    auto* agent = object->AddComponent<NavMeshAgent>();
    agent->radius = house.agentRadius;
    agent->speed = 2.0f;
    agent->acceleration = 8.0f;
    agent->angularSpeed = 360.0f;
    if (!agent->IsOnNavMesh()) continue;
    walkers.push_back({agent, &human, first});
  }
  for (auto& w : walkers) w.HeadOn();

  int64_t arrivals = 0;
  for (auto _ : state) {
    scene.world.RunFrame(kFrame);
    for (auto& w : walkers) {
      if (w.agent->HasPath()) continue;
      ++arrivals;
      w.HeadOn();
    }
  }
  state.counters["agents"] = static_cast<double>(walkers.size());
  state.counters["arrivals"] = static_cast<double>(arrivals);
}

void BM_NavAgentsComponentFrame30(benchmark::State& state) {
  BM_NavAgentsComponentFrame(state, 30);
}
BENCHMARK(BM_NavAgentsComponentFrame30)->Unit(benchmark::kMicrosecond);

// Building the house's mesh from its sources when the cache file fits them: collecting the
// sources, hashing them and reading the file, against a bake of about 36 ms.
void BM_NavSurfaceBuildFromCache(benchmark::State& state) {
  if (!House()) {
    state.SkipWithError("the benchmark house could not be loaded");
    return;
  }
  HouseWorld scene(*House());
  auto* surface = scene.world.FindFirstObjectOfType<NavMeshSurface>();
  auto directory = std::filesystem::temp_directory_path() / "skeeter-nav-bench";
  scene.world.GetSystem<NavigationSystem>().SetCacheDirectory(directory);
  surface->cacheFile = "house-60.navcache";
  if (!surface->BuildNavMesh()) {
    state.SkipWithError("the benchmark house did not bake");
    return;
  }
  int bakes = surface->BakeCount();
  for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
  state.counters["bakes"] = static_cast<double>(surface->BakeCount() - bakes);
  std::error_code ec;
  std::filesystem::remove_all(directory, ec);
}
BENCHMARK(BM_NavSurfaceBuildFromCache)->Unit(benchmark::kMillisecond);

}  // namespace

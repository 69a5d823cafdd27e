/*
 * Times the navigation code on the shared benchmark house: baking the mesh, finding paths, finding
 * the nearest mesh point and updating a moving crowd. House() loads and bakes once, on first use,
 * and the query and crowd benchmarks work on that one mesh. Each benchmark calls HouseReady before
 * its loop, which keeps the first load and bake out of the timing and skips the run if they
 * failed.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "bench/house/BoxHouse.h"
#include "engine/core/Log.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBaker.h"

namespace {

using namespace engine;
using namespace bench;

constexpr float kFrame = 1.0f / 60.0f;

Log& QuietLog() {
  static Log log = [] {
    Log l;
    l.SetMinimumEchoLevel(LogLevel::Warning);
    return l;
  }();
  return log;
}

// The shared benchmark house and its mesh, loaded and baked once for every benchmark.
struct BakedHouse {
  std::optional<BoxHouse> house;
  std::unique_ptr<NavMesh> mesh;
};

const BakedHouse& House() {
  static BakedHouse baked = [] {
    BakedHouse b;
    b.house = LoadBoxHouse(bench::House60File(), QuietLog());
    // The mesh is baked only from a loaded house, so a mesh that exists implies that the house
    // does too; HouseReady relies on this and checks the mesh alone.
    if (b.house) b.mesh = NavMeshBaker::Bake(b.house->ToNavBuildInput(), QuietLog());
    return b;
  }();
  return baked;
}

bool HouseReady(benchmark::State& state) {
  if (House().mesh) return true;
  state.SkipWithError("the benchmark house could not be loaded or baked");
  return false;
}

void BM_NavBakeHouse60(benchmark::State& state) {
  if (!HouseReady(state)) return;
  // The input is prepared once outside the loop, so its conversion is not timed; freeing each
  // baked mesh at the end of a round is.
  NavBuildInput input = House().house->ToNavBuildInput();
  int polys = 0;
  for (auto _ : state) {
    auto mesh = NavMeshBaker::Bake(input, QuietLog());
    polys = mesh ? mesh->PolyCount() : 0;
    benchmark::DoNotOptimize(mesh.get());
  }
  state.counters["polys"] = polys;
}
BENCHMARK(BM_NavBakeHouse60)->Unit(benchmark::kMillisecond);

// Paths between consecutive spots of every human, as they walk their rounds.
void BM_NavPathQuery(benchmark::State& state) {
  if (!HouseReady(state)) return;
  std::vector<std::pair<Vec3, Vec3>> legs;
  for (const auto& human : House().house->humans) {
    for (size_t s = 0; s < human.spots.size(); ++s)
      legs.emplace_back(human.spots[s], human.spots[(s + 1) % human.spots.size()]);
  }
  const NavMesh& mesh = *House().mesh;
  size_t next = 0, complete = 0, corners = 0;
  for (auto _ : state) {
    const auto& [from, to] = legs[next++ % legs.size()];
    NavPath path = mesh.CalculatePath(from, to, 1);
    complete += path.status == NavPathStatus::Complete;
    corners += path.corners.size();
    benchmark::DoNotOptimize(path.corners.data());
  }
  // `next` went up once per query, so it is the number of queries, and both counters are averages
  // per query.
  state.counters["complete"] = benchmark::Counter(double(complete) / double(next));
  state.counters["corners"] = benchmark::Counter(double(corners) / double(next));
}
BENCHMARK(BM_NavPathQuery)->Unit(benchmark::kMicrosecond);

// The floor point below the flying target along its figure-eight, within the given radius.
void BM_NavNearestPoint(benchmark::State& state) {
  if (!HouseReady(state)) return;
  const float radius = static_cast<float>(state.range(0));
  const HouseTargetPath& target = House().house->target;
  const NavMesh& mesh = *House().mesh;
  int frame = 0, found = 0, queries = 0;
  for (auto _ : state) {
    // The position repeats after 3600 frames, so long runs go over the same points again.
    auto point = mesh.FindNearestPoint(target.PositionAtFrame(frame++ % 3600), radius, 1);
    found += point.has_value();
    ++queries;
    benchmark::DoNotOptimize(point);
  }
  // Misses are timed along with hits, so read the time for a radius together with this share.
  state.counters["found"] = benchmark::Counter(double(found) / double(queries));
}
BENCHMARK(BM_NavNearestPoint)->Arg(10)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// One 1/60 s crowd frame: agent i walks human (i mod 100)'s spots in turn, starting at spot
// i / 100, and gets its next spot as soon as it arrives.
void BM_NavCrowdUpdate(benchmark::State& state) {
  if (!HouseReady(state)) return;
  const int count = static_cast<int>(state.range(0));
  const auto& humans = House().house->humans;
  NavCrowd crowd(*House().mesh, QuietLog(), count);
  NavAgentParams params;
  params.radius = House().house->agentRadius;
  params.speed = 2.0f;
  params.acceleration = 8.0f;
  params.angularSpeed = 360.0f;
  struct Walker {
    NavAgentId id;
    const HouseHuman* human;
    size_t spot;
  };
  std::vector<Walker> walkers;
  for (int i = 0; i < count; ++i) {
    const HouseHuman& human = humans[i % humans.size()];
    // With 100 humans, agent 130 takes human 30 and starts at that human's spot 1, so agents that
    // share a human start apart while there are enough spots.
    size_t first = (i / humans.size()) % human.spots.size();
    NavAgentId id = crowd.AddAgent(human.spots[first], params);
    // An agent the crowd does not accept gets no walker, so the "agents" counter can be lower than
    // the number asked for.
    if (!crowd.IsValid(id)) continue;
    walkers.push_back({id, &human, first});
  }
  auto headOn = [&crowd](Walker& w) {
    // A spot that cannot be reached is passed over for the one after it.
    for (size_t tries = 0; tries < w.human->spots.size(); ++tries) {
      w.spot = (w.spot + 1) % w.human->spots.size();
      if (crowd.SetDestination(w.id, w.human->spots[w.spot])) return;
    }
  };
  for (auto& w : walkers) headOn(w);

  int64_t arrivals = 0;
  for (auto _ : state) {
    crowd.Update(kFrame);
    for (auto& w : walkers) {
      // Having no path is what counts as an arrival, so an agent that found no spot to go to is
      // counted and tried again in each frame. The new path requests are part of the timed frame.
      if (crowd.HasPath(w.id)) continue;
      ++arrivals;
      headOn(w);
    }
  }
  state.counters["agents"] = static_cast<double>(walkers.size());
  state.counters["arrivals"] = static_cast<double>(arrivals);
}
BENCHMARK(BM_NavCrowdUpdate)->Arg(3)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

// The humans' sight workload in the benchmark house, as the peer engine's version runs it
// (bench/peer/compare.sh runs both side by side). One iteration is a fresh 660-frame run;
// its time is the mean of frames 60..659, and median_us / p95_us are over those frames.
// Paths come from the peer's own walkable polygons searched the peer's way (paths=peer,
// bench/house/PeerNavigation) so the counts can match its table, or from our baked mesh
// through the engine's navigation (paths=baked).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/house/BoxHouse.h"
#include "bench/house/PeerNavigation.h"
#include "bench/house/SightWorkload.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshBaker.h"

namespace {

using bench::SightCounts;
using bench::SightWorkload;

engine::Log& QuietLog() {
  static engine::Log log = [] {
    engine::Log l;
    l.SetEchoToStderr(false);
    return l;
  }();
  return log;
}

struct HouseAndMeshes {
  std::optional<bench::BoxHouse> house;
  std::optional<bench::PeerNavigation> peerPaths;
  std::unique_ptr<engine::NavMesh> bakedMesh;
};

const HouseAndMeshes& House() {
  static HouseAndMeshes h = [] {
    HouseAndMeshes made;
    made.house = bench::LoadBoxHouse(bench::House60File(), QuietLog());
    if (!made.house) return made;
    auto soup = bench::LoadHouseNavPolygons(bench::House60NavPolygonsFile(), QuietLog());
    if (soup) made.peerPaths = bench::PeerNavigation::Build(*soup, QuietLog());
    made.bakedMesh = engine::NavMeshBaker::Bake(made.house->ToNavBuildInput(), QuietLog());
    return made;
  }();
  return h;
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

void RunSight(benchmark::State& state, bool peerPaths) {
  const HouseAndMeshes& h = House();
  if (!h.house || !h.peerPaths || !h.bakedMesh)
    return state.SkipWithError("no house or no navigation mesh");
  // Each run searches on a fresh copy, as each peer run starts a fresh process: its searches
  // leave state behind that steers the next ones.
  std::optional<bench::PeerNavigation> nav;
  SightWorkload::PathFinder paths;
  if (peerPaths) {
    paths = [&nav](engine::Vec3 from, engine::Vec3 to) { return nav->Path(from, to); };
  } else {
    paths = [&mesh = *h.bakedMesh](engine::Vec3 from, engine::Vec3 to) {
      return mesh.CalculatePath(from, to).corners;
    };
  }
  int n = int(state.range(0));
  SightCounts counts;
  std::vector<double> frameMicros;
  for (auto _ : state) {
    nav = h.peerPaths;
    SightWorkload workload(*h.house, paths, n, QuietLog());
    if (!workload.Ready()) return state.SkipWithError("the house did not build");
    frameMicros.clear();
    double total = 0;
    for (int frame = 0; frame < SightWorkload::kFrameCount; ++frame) {
      workload.PlaceTarget(frame);
      auto start = std::chrono::steady_clock::now();
      workload.RunHumansAndStep();
      std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
      if (frame < SightWorkload::kFirstCountedFrame) continue;
      frameMicros.push_back(took.count());
      total += took.count();
    }
    state.SetIterationTime(total * 1e-6 / double(frameMicros.size()));
    counts = workload.Counts();
  }
  state.counters["median_us"] = Percentile(frameMicros, 0.5);
  state.counters["p95_us"] = Percentile(frameMicros, 0.95);
  state.counters["overlaps"] = double(counts.overlaps);
  state.counters["overlap_hits"] = double(counts.overlapHits);
  state.counters["rays"] = double(counts.rays);
  state.counters["frames_seen"] = double(counts.framesSeen);
  state.counters["paths"] = double(counts.paths);
  state.SetLabel(peerPaths ? "paths=peer" : "paths=baked");
  if (peerPaths) {
    std::string problem = bench::PeerCountProblem(counts, n);
    state.counters["counts_match"] = problem.empty();
    if (!problem.empty()) state.SetLabel("paths=peer, " + problem);
  }
}

void BM_SightWorkloadHouse60(benchmark::State& state) {
  RunSight(state, true);
}
BENCHMARK(BM_SightWorkloadHouse60)
    ->Arg(3)
    ->Arg(30)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

void BM_SightWorkloadHouse60BakedPaths(benchmark::State& state) {
  RunSight(state, false);
}
BENCHMARK(BM_SightWorkloadHouse60BakedPaths)
    ->Arg(3)
    ->Arg(30)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

}  // namespace

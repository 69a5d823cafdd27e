#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/house/BoxHouse.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsScene.h"

namespace {

using engine::ColliderDesc;
using engine::ColliderId;
using engine::ColliderShape;
using engine::PhysicsScene;
using engine::Quat;
using engine::Vec3;

constexpr int kObstacleLayer = 0;
constexpr int kGroundLayer = 8;
constexpr int kTargetLayer = 9;
constexpr uint32_t kObstacleMask = (1u << kObstacleLayer) | (1u << kGroundLayer);
constexpr uint32_t kTargetMask = 1u << kTargetLayer;
constexpr int kPropCount = 240;
constexpr float kSightRadius = 12.0f;

using bench::BoxHouse;
using bench::HouseBox;

// ---- The physics scene built from it

ColliderDesc StaticBox(const HouseBox& box, int layer) {
  ColliderDesc desc;
  desc.shape = ColliderShape::Box(box.size * 0.5f);
  desc.pose.position = box.center;
  desc.layer = layer;
  desc.isStatic = true;
  return desc;
}

// Small boxes and balls on the floor of the nine rooms (cells of 10 x 10 m between walls).
void AddProps(PhysicsScene& scene) {
  engine::Random random(20240601);
  for (int i = 0; i < kPropCount; ++i) {
    int room = i % 9;
    float x = -10.0f + 10.0f * float(room % 3) + random.Range(-4.3f, 4.3f);
    float z = -10.0f + 10.0f * float(room / 3) + random.Range(-4.3f, 4.3f);
    ColliderDesc desc;
    desc.isStatic = true;
    desc.layer = kObstacleLayer;
    if (i % 3 == 0) {
      float r = random.Range(0.05f, 0.25f);
      desc.shape = ColliderShape::Sphere(r);
      desc.pose.position = {x, r, z};
    } else {
      Vec3 half{random.Range(0.05f, 0.3f), random.Range(0.05f, 0.4f), random.Range(0.05f, 0.3f)};
      desc.shape = ColliderShape::Box(half);
      desc.pose.position = {x, half.y, z};
      desc.pose.rotation = glm::angleAxis(random.Range(0.0f, 3.14f), engine::kUp);
    }
    scene.CreateCollider(desc);
  }
}

// The floor, the 60 boxes, the props and the target sphere on its own layer.
ColliderId BuildHouse(PhysicsScene& scene, const BoxHouse& house) {
  scene.CreateCollider(StaticBox(house.floor, kGroundLayer));
  for (const HouseBox& box : house.obstacles) scene.CreateCollider(StaticBox(box, kObstacleLayer));
  AddProps(scene);
  ColliderDesc target;
  target.shape = ColliderShape::Sphere(house.target.radius);
  target.pose.position = house.target.PositionAtFrame(0);
  target.layer = kTargetLayer;
  return scene.CreateCollider(target);
}

// A scene with the house in it, or the reason there is none.
struct HouseScene {
  engine::Log log;
  std::optional<BoxHouse> house;
  std::string error;
  std::unique_ptr<PhysicsScene> scene;
  ColliderId target;

  HouseScene() {
    log.SetEchoToStderr(false);
    house = bench::LoadBoxHouse(bench::House60File(), log);
    if (!house) {
      error = "cannot read the benchmark house";
      return;
    }
    scene = std::make_unique<PhysicsScene>(log);
    target = BuildHouse(*scene, *house);
    if (scene->ColliderCount() != 1 + house->obstacles.size() + kPropCount + 1) {
      error = "some house colliders were rejected";
      scene.reset();
    }
  }
};

Vec3 Eye(Vec3 feet) {
  return feet + Vec3(0, 1.6f, 0);
}

// ---- Single queries

// Sight rays: from the humans' first spots towards the target along its path, up to 12 m.
void BM_PhysicsRaycastHouse300(benchmark::State& state) {
  HouseScene h;
  if (!h.scene) return state.SkipWithError(h.error.c_str());
  struct Ray {
    Vec3 origin, direction;
    float length;
  };
  std::vector<Ray> rays;
  for (int frame = 0; rays.size() < 1024 && frame < 3600; frame += 7) {
    for (const auto& human : h.house->humans) {
      Vec3 eye = Eye(human.spots[size_t(frame) % 4]);
      Vec3 to = h.house->target.PositionAtFrame(frame) - eye;
      if (glm::length(to) <= kSightRadius) rays.push_back({eye, to, glm::length(to)});
    }
  }
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ % rays.size()];
    auto hit = h.scene->Raycast(r.origin, r.direction, r.length, kObstacleMask, false);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["blocked"] = double(hits) / double(std::max<size_t>(i, 1));
}
BENCHMARK(BM_PhysicsRaycastHouse300)->Repetitions(5)->ReportAggregatesOnly(true);

// A 12 m view sphere around the eyes against the target's layer, into a 5-entry buffer.
void BM_PhysicsOverlapSphereHouse300(benchmark::State& state) {
  HouseScene h;
  if (!h.scene) return state.SkipWithError(h.error.c_str());
  std::vector<Vec3> eyes;
  for (const auto& human : h.house->humans) {
    for (const Vec3& spot : human.spots) eyes.push_back(Eye(spot));
  }
  std::array<ColliderId, 5> buffer{};
  size_t i = 0, found = 0;
  for (auto _ : state) {
    found += size_t(
        h.scene->OverlapSphere(eyes[i++ % eyes.size()], kSightRadius, kTargetMask, buffer, false));
    benchmark::DoNotOptimize(buffer);
  }
  state.counters["found"] = double(found) / double(std::max<size_t>(i, 1));
}
BENCHMARK(BM_PhysicsOverlapSphereHouse300)->Repetitions(5)->ReportAggregatesOnly(true);

// One fixed step of the house with the target flying through ten trigger volumes and N
// knocked-over cups (dynamic boxes) that have come to rest.
void BM_PhysicsStep(benchmark::State& state) {
  HouseScene h;
  if (!h.scene) return state.SkipWithError(h.error.c_str());
  PhysicsScene& scene = *h.scene;
  engine::Random random(7);
  for (int i = 0; i < 10; ++i) {
    ColliderDesc volume;
    volume.shape = ColliderShape::Box({0.5f, 0.5f, 0.5f});
    volume.pose.position = {random.Range(-12.0f, 12.0f), 1.5f, random.Range(-12.0f, 12.0f)};
    volume.isTrigger = true;
    volume.isStatic = true;
    volume.layer = 10;
    scene.CreateCollider(volume);
  }
  for (int i = 0; i < int(state.range(0)); ++i) {
    ColliderDesc cup;
    cup.shape = ColliderShape::Box({0.05f, 0.06f, 0.05f});
    cup.pose.position = {random.Range(-12.0f, 12.0f), 1.2f, random.Range(-12.0f, 12.0f)};
    ColliderId id = scene.CreateCollider(cup);
    scene.AddRigidBody(id, {.mass = 0.2f});
  }
  int frame = 0;
  auto stepOnce = [&] {
    scene.SetPose(h.target, h.house->target.PositionAtFrame(frame++), Quat(1, 0, 0, 0));
    scene.Step(0.02f);
  };
  for (int i = 0; i < 200; ++i) stepOnce();
  size_t events = 0;
  for (auto _ : state) {
    stepOnce();
    events += scene.TriggerEvents().size() + scene.CollisionEnterEvents().size();
  }
  benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(3)->Arg(20)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- The sight workload of the bench-house README

struct SightCounts {
  long overlaps = 0, overlapHits = 0, rays = 0, framesSeen = 0;
};

// Humans walk straight from spot to spot (no navigation here), looking where they go.
struct Walker {
  std::array<Vec3, 4> spots;
  Vec3 feet{0.0f};
  int next = 1;
  float patience = 0;

  Vec3 Forward() const {
    Vec3 d = spots[size_t(next)] - feet;
    d.y = 0;
    float length = glm::length(d);
    return length > 1e-6f ? d / length : engine::kForward;
  }

  void Walk(float distance) {
    while (distance > 0) {
      Vec3 to = spots[size_t(next)] - feet;
      float left = glm::length(to);
      if (left > distance) {
        feet += to * (distance / left);
        return;
      }
      feet = spots[size_t(next)];
      distance -= left;
      next = (next + 1) % 4;
    }
  }
};

constexpr int kFirstCountedFrame = 60;
constexpr int kFrameCount = 660;

SightCounts RunSightWorkload(PhysicsScene& scene, ColliderId target, const BoxHouse& house, int n) {
  std::vector<Walker> walkers;
  for (int i = 0; i < n; ++i) {
    const auto& spots = house.humans[size_t(i)].spots;
    walkers.push_back({{spots[0], spots[1], spots[2], spots[3]}, spots[0]});
  }
  const float cosLimit = std::cos(glm::radians(55.0f));
  const float dt = 1.0f / 60.0f;
  std::array<ColliderId, 5> buffer{};
  SightCounts counts;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    bool counted = frame >= kFirstCountedFrame;
    scene.SetPose(target, house.target.PositionAtFrame(frame), Quat(1, 0, 0, 0));
    for (Walker& w : walkers) {
      Vec3 eye = Eye(w.feet);
      Vec3 forward = w.Forward();
      int found = scene.OverlapSphere(eye, kSightRadius, kTargetMask, buffer, false);
      bool seen = false;
      for (int k = 0; k < found; ++k) {
        Vec3 to = scene.GetPose(buffer[size_t(k)])->position - eye;
        float distance = glm::length(to);
        if (std::abs(to.y) > 3.0f || distance < 1e-6f) continue;
        if (glm::dot(to / distance, forward) <= cosLimit) continue;
        if (counted) ++counts.rays;
        if (!scene.Raycast(eye, to, distance, kObstacleMask, false)) seen = true;
      }
      w.patience = std::clamp(w.patience + (seen ? 0.2f : -0.2f) * dt, 0.0f, 1.0f);
      if (counted) {
        ++counts.overlaps;
        counts.overlapHits += found;
        counts.framesSeen += seen;
      }
      w.Walk(2.0f * dt);
    }
  }
  return counts;
}

// The README's counts for walkers that follow navigation paths.
SightCounts ReferenceCounts(int n) {
  if (n == 3) return {1800, 651, 210, 74};
  if (n == 30) return {18000, 9504, 3186, 592};
  return {60000, 31848, 11154, 3425};
}

// Straight walks differ from path walks, so only the overlap count must match exactly; the
// others must land in the same range.
std::string ImplausibleCounts(const SightCounts& got, const SightCounts& ref) {
  auto near = [](long value, long expected, double factor) {
    return double(value) >= double(expected) / factor && double(value) <= double(expected) * factor;
  };
  if (got.overlaps != ref.overlaps) return "overlap count differs from the README";
  if (!near(got.overlapHits, ref.overlapHits, 1.25)) return "overlap hits far from the README";
  if (!near(got.rays, ref.rays, 2.0) || got.rays > got.overlapHits) return "ray count implausible";
  if (!near(got.framesSeen, ref.framesSeen, 3.0) || got.framesSeen > got.rays) {
    return "frames seen implausible";
  }
  return {};
}

// One iteration is the whole 660-frame run for N humans; per_frame is one frame's share.
void BM_SightWorkloadHouse60(benchmark::State& state) {
  HouseScene h;
  if (!h.scene) return state.SkipWithError(h.error.c_str());
  int n = int(state.range(0));
  SightCounts counts;
  for (auto _ : state) {
    counts = RunSightWorkload(*h.scene, h.target, *h.house, n);
    benchmark::DoNotOptimize(counts);
  }
  state.counters["overlaps"] = double(counts.overlaps);
  state.counters["overlap_hits"] = double(counts.overlapHits);
  state.counters["rays"] = double(counts.rays);
  state.counters["frames_seen"] = double(counts.framesSeen);
  state.counters["per_frame"] = benchmark::Counter(
      kFrameCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (std::string problem = ImplausibleCounts(counts, ReferenceCounts(n)); !problem.empty()) {
    state.SkipWithError(problem.c_str());
  }
}
BENCHMARK(BM_SightWorkloadHouse60)->Arg(3)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

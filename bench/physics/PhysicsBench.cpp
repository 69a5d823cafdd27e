/*
 * Times single physics queries and whole simulation steps against one furnished house. HouseScene
 * loads the house, builds the colliders and keeps either a ready scene or an error text, which
 * each benchmark checks before its timing loop. The two query benchmarks prepare their rays or eye
 * points first, so that the loop holds little besides the query itself. The step benchmark adds
 * trigger volumes and dynamic boxes to the same scene, lets them settle, then moves the target and
 * steps once per iteration. Random placement uses fixed seeds, so repeated runs get the same
 * layout.
 */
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
// Bits 0 and 8 are set, giving 257. The target's layer is left out, so the sphere a ray aims at
// can never count as the thing blocking it.
constexpr uint32_t kObstacleMask = (1u << kObstacleLayer) | (1u << kGroundLayer);
constexpr uint32_t kTargetMask = 1u << kTargetLayer;
constexpr int kPropCount = 240;
constexpr float kSightRadius = 12.0f;

using bench::BoxHouse;
using bench::HouseBox;

// ---- The physics scene built from it

ColliderDesc StaticBox(const HouseBox& box, int layer) {
  ColliderDesc desc;
  // The shape takes half extents, so the full size is halved: a 4 m wall becomes 2 m either side
  // of its centre.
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
    // Props are dealt to the rooms in turn. 240 = 26 * 9 + 6, so rooms 0 to 5 get 27 props and
    // rooms 6 to 8 get 26.
    int room = i % 9;
    // Room centres lie at -10, 0 and 10 on both axes; room 5 is at x = 10, z = 0. A 4.3 m offset
    // plus the largest rotated box's half diagonal, about 0.42 m, stays inside the cell's 5 m half
    // width.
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
      // Braced initialisers are evaluated left to right, so the order of the random draws is
      // fixed. Adding, removing or reordering a draw changes every prop after it.
      Vec3 half{random.Range(0.05f, 0.3f), random.Range(0.05f, 0.4f), random.Range(0.05f, 0.3f)};
      desc.shape = ColliderShape::Box(half);
      // The centre sits one half height up, so the box rests on y = 0 as the spheres do with their
      // radius.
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
  // Declared before the scene that is built with it, so it is destroyed after that scene.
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
    // Floor, obstacles, props and target: with 60 obstacles that is 1 + 60 + 240 + 1 = 302. On a
    // mismatch the scene is dropped, because a null scene is what the benchmarks test for failure.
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
  // The limit is checked once per frame, so the last frame may take the list past 1024. Steps of 7
  // also rotate the spots: frames 0, 7, 14 and 21 use spots 0, 3, 2 and 1.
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
  // The share of rays that hit something, from 0 to 1; the max guards the division when no
  // iteration ran.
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
  // The volumes are drawn before the cups, so they stand in the same places for every N, and the
  // cups of a small N are the first cups of a larger one.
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
  // The frame counter carries on from the settling steps into the timed ones, so the target's path
  // has no jump between them.
  auto stepOnce = [&] {
    scene.SetPose(h.target, h.house->target.PositionAtFrame(frame++), Quat(1, 0, 0, 0));
    scene.Step(0.02f);
  };
  // 200 steps of 0.02 s give the cups 4 s of simulated time to fall and settle before timing
  // starts.
  for (int i = 0; i < 200; ++i) stepOnce();
  size_t events = 0;
  for (auto _ : state) {
    stepOnce();
    events += scene.TriggerEvents().size() + scene.CollisionEnterEvents().size();
  }
  benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(3)->Arg(20)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

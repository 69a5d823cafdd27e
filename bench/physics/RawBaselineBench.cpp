// The engine's wrappers against the raw libraries on the same scene and inputs: the benchmark
// house's floor and 60 boxes. Rays (sight rays from the humans' eyes to the target's path),
// the 12 m view-sphere overlap against the target (Bullet's broadphase query and its direct
// pair test), and Detour paths between the humans' spots.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "bench/house/BoxHouse.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/physics/PhysicsScene.h"

namespace {

using engine::Vec3;

// Used as a bit position in both worlds. The floor goes on bit 0 instead, so the ray masks below
// leave it out on both sides.
constexpr int kObstacleLayer = 1;
constexpr int kTargetLayer = 2;
constexpr float kSightRadius = 12.0f;

engine::Log& QuietLog() {
  // The lambda turns the echo off before the log is handed to anyone; later calls return the same
  // object.
  static engine::Log log = [] {
    engine::Log l;
    l.SetEchoToStderr(false);
    return l;
  }();
  return log;
}

// Loaded on the first call and then shared, so both sides are built from the same boxes, spots and
// target path.
const bench::BoxHouse& House() {
  static const bench::BoxHouse house = *bench::LoadBoxHouse(bench::House60File(), QuietLog());
  return house;
}

btVector3 Bt(Vec3 v) {
  return {v.x, v.y, v.z};
}

// The house in a bare Bullet collision world, objects grouped by layer bit.
struct RawWorld {
  // The members are in dependency order: the dispatcher and the world take pointers to those above
  // them, and destruction runs in reverse.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  // Bullet keeps raw pointers to shapes and objects. Holding them by unique_ptr keeps their
  // addresses fixed while the vectors grow, and shapes declared before objects outlive them.
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  btSphereShape targetShape{0.1f};
  btCollisionObject target;

  RawWorld() {
    // Group 1 is bit 0, the counterpart of layer 0 in EngineWorld.
    Add(House().floor, 1);
    for (const auto& box : House().obstacles) Add(box, 1 << kObstacleLayer);
    target.setCollisionShape(&targetShape);
    target.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(Vec3(0, 1.5f, 0))));
    world.addCollisionObject(&target, 1 << kTargetLayer, -1);
  }
  // The objects are declared after the world and so die before it. They must be taken out here, or
  // the world's destructor would reach freed objects.
  ~RawWorld() {
    world.removeCollisionObject(&target);
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  void Add(const bench::HouseBox& box, int group) {
    boxes.push_back(std::make_unique<btBoxShape>(Bt(box.size * 0.5f)));
    objects.push_back(std::make_unique<btCollisionObject>());
    objects.back()->setCollisionShape(boxes.back().get());
    objects.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(box.center)));
    // The mask -1 accepts every group, which leaves the filtering to each query's own mask.
    world.addCollisionObject(objects.back().get(), group, -1);
  }
};

// The same house in the engine's scene.
struct EngineWorld {
  engine::PhysicsScene scene{QuietLog()};
  engine::ColliderId target;

  EngineWorld() {
    Add(House().floor, 0);
    for (const auto& box : House().obstacles) Add(box, kObstacleLayer);
    engine::ColliderDesc t;
    // Same radius and position as RawWorld's target. The two must change together, or the found
    // counters no longer compare like with like.
    t.shape = engine::ColliderShape::Sphere(0.1f);
    t.pose.position = {0, 1.5f, 0};
    t.layer = kTargetLayer;
    target = scene.CreateCollider(t);
  }
  void Add(const bench::HouseBox& box, int layer) {
    engine::ColliderDesc desc;
    desc.shape = engine::ColliderShape::Box(box.size * 0.5f);
    desc.pose.position = box.center;
    desc.layer = layer;
    desc.isStatic = true;
    scene.CreateCollider(desc);
  }
};

struct Ray {
  Vec3 from, to;
};

// Eyes at the humans' spots looking at the target along its path, within sight range.
const std::vector<Ray>& SightRays() {
  static const std::vector<Ray> rays = [] {
    std::vector<Ray> made;
    // Frames advance by 7 until 1024 rays are gathered or frame 3600 is reached. The size is
    // checked between frames, so the list can end slightly above 1024.
    for (int frame = 0; made.size() < 1024 && frame < 3600; frame += 7) {
      for (const auto& human : House().humans) {
        Vec3 eye = human.spots[size_t(frame) % 4] + Vec3(0, 1.6f, 0);
        Vec3 target = House().target.PositionAtFrame(frame);
        if (glm::distance(eye, target) <= kSightRadius) made.push_back({eye, target});
      }
    }
    return made;
  }();
  return rays;
}

void BM_BaselineRay_Engine(benchmark::State& state) {
  EngineWorld w;
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = SightRays()[i++ % SightRays().size()];
    // The engine takes an origin, a direction and a length, whereas Bullet takes both end points;
    // the segment tested is the same.
    auto hit = w.scene.Raycast(r.from, r.to - r.from, glm::distance(r.from, r.to),
                               1u << kObstacleLayer, false);
    hits += hit.has_value();
  }
  // The share of blocked rays. It should agree with the raw benchmark's figure when both sides
  // answer alike, so it checks the comparison as well as describing it.
  state.counters["blocked"] = double(hits) / double(i);
}
BENCHMARK(BM_BaselineRay_Engine);

void BM_BaselineRay_RawBullet(benchmark::State& state) {
  RawWorld w;
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = SightRays()[i++ % SightRays().size()];
    btCollisionWorld::ClosestRayResultCallback result(Bt(r.from), Bt(r.to));
    // Bullet accepts a pair only if each side's mask contains the other's group. Setting all group
    // bits leaves the choice to the mask on the next line.
    result.m_collisionFilterGroup = -1;
    result.m_collisionFilterMask = 1 << kObstacleLayer;
    w.world.rayTest(Bt(r.from), Bt(r.to), result);
    hits += result.hasHit();
  }
  state.counters["blocked"] = double(hits) / double(i);
}
BENCHMARK(BM_BaselineRay_RawBullet);

const std::vector<Vec3>& Eyes() {
  static const std::vector<Vec3> eyes = [] {
    std::vector<Vec3> made;
    for (const auto& human : House().humans) {
      for (Vec3 spot : human.spots) made.push_back(spot + Vec3(0, 1.6f, 0));
    }
    return made;
  }();
  return eyes;
}

void BM_BaselineOverlap_Engine(benchmark::State& state) {
  EngineWorld w;
  std::array<engine::ColliderId, 5> found{};
  size_t i = 0, total = 0;
  for (auto _ : state) {
    // Only the target is on this layer, so at most one collider can match and the 5-entry buffer
    // has room to spare.
    total += size_t(w.scene.OverlapSphere(Eyes()[i++ % Eyes().size()], kSightRadius,
                                          1u << kTargetLayer, found, false));
  }
  state.counters["found"] = double(total) / double(i);
}
BENCHMARK(BM_BaselineOverlap_Engine);

// Counts real overlaps, as the engine's overlap does.
struct OverlapCount : btCollisionWorld::ContactResultCallback {
  int count = 0;
  // Called for each contact point. A positive distance is a gap, so only touching or penetrating
  // points count. One pair may give several points, which is why callers test count > 0 rather
  // than adding it up.
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0) ++count;
    return 0;
  }
};

// contactTest first finds candidates in the broadphase by the probe's bounding box, then runs the
// exact shape test on those that pass the filter.
void BM_BaselineOverlap_RawBroadphase(benchmark::State& state) {
  RawWorld w;
  btSphereShape sphere(kSightRadius);
  // The probe is never added to the world; it only lends its shape and transform to the query, so
  // the boxes and the target stay as they were.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  size_t i = 0, total = 0;
  for (auto _ : state) {
    probe.setWorldTransform(
        btTransform(btQuaternion::getIdentity(), Bt(Eyes()[i++ % Eyes().size()])));
    OverlapCount result;
    result.m_collisionFilterGroup = -1;
    result.m_collisionFilterMask = 1 << kTargetLayer;
    w.world.contactTest(&probe, result);
    total += size_t(result.count > 0);
  }
  state.counters["found"] = double(total) / double(i);
}
BENCHMARK(BM_BaselineOverlap_RawBroadphase);

void BM_BaselineOverlap_RawPairTest(benchmark::State& state) {
  RawWorld w;
  btSphereShape sphere(kSightRadius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  size_t i = 0, total = 0;
  for (auto _ : state) {
    probe.setWorldTransform(
        btTransform(btQuaternion::getIdentity(), Bt(Eyes()[i++ % Eyes().size()])));
    OverlapCount result;
    // Names both objects, so there is no broadphase search and no filter to set. The difference
    // from the benchmark above is the cost of finding the candidate.
    w.world.contactPairTest(&probe, &w.target, result);
    total += size_t(result.count > 0);
  }
  state.counters["found"] = double(total) / double(i);
}
BENCHMARK(BM_BaselineOverlap_RawPairTest);

const engine::NavMesh& Mesh() {
  // Baked once and used by both path benchmarks, so they search the same polygons.
  static const std::unique_ptr<engine::NavMesh> mesh =
      engine::NavMeshBaker::Bake(House().ToNavBuildInput(), QuietLog());
  return *mesh;
}

void BM_BaselinePath_Engine(benchmark::State& state) {
  const engine::NavMesh& mesh = Mesh();
  size_t i = 0, corners = 0;
  for (auto _ : state) {
    const auto& spots = House().humans[i % House().humans.size()].spots;
    // Every human walks one leg before any starts the next. With 3 humans, i = 7 gives human 1 and
    // k = 2, so the path runs from spot 2 to spot 3; k = 3 wraps back to spot 0. The increment
    // must stay after the line that picks the human.
    size_t k = (i++ / House().humans.size()) % 4;
    corners += mesh.CalculatePath(spots[k], spots[(k + 1) % 4]).corners.size();
  }
  state.counters["corners"] = double(corners) / double(i);
}
BENCHMARK(BM_BaselinePath_Engine);

void BM_BaselinePath_RawDetour(benchmark::State& state) {
  const engine::NavMesh& mesh = Mesh();
  // The query object comes from the mesh and is not freed here.
  dtNavMeshQuery* query = mesh.DetourQuery();
  dtQueryFilter filter;
  Vec3 extents = mesh.SnapExtents();
  std::array<dtPolyRef, 256> polys{};
  // Three floats for each of up to 256 corners, matching the limit passed to findStraightPath.
  std::array<float, 3 * 256> straight{};
  size_t i = 0, corners = 0;
  for (auto _ : state) {
    const auto& spots = House().humans[i % House().humans.size()].spots;
    size_t k = (i++ / House().humans.size()) % 4;
    Vec3 from = spots[k], to = spots[(k + 1) % 4];
    // Detour works from polygon references, so both ends are first snapped to the nearest polygon
    // within the extents. A reference of 0 means none was found.
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query->findNearestPoly(&from.x, &extents.x, &filter, &startRef, start);
    query->findNearestPoly(&to.x, &extents.x, &filter, &endRef, end);
    int count = 0, straightCount = 0;
    // findPath yields a corridor of polygons, not points. findStraightPath then pulls a line tight
    // through that corridor, and its output, start and end included, is what gets counted.
    query->findPath(startRef, endRef, start, end, &filter, polys.data(), &count, int(polys.size()));
    query->findStraightPath(start, end, polys.data(), count, straight.data(), nullptr, nullptr,
                            &straightCount, int(polys.size()));
    corners += size_t(straightCount);
  }
  state.counters["corners"] = double(corners) / double(i);
}
BENCHMARK(BM_BaselinePath_RawDetour);

}  // namespace

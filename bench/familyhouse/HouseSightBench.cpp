// The humans' sight in the real house: per human and frame a 12 m sphere overlap around the
// eyes against the mosquito's layer (at most 5 results), the view cone (55 degrees, 3 m of
// height), one occlusion ray against the house for each candidate, patience up or down; the
// humans walk the house's navigation mesh between its floor anchors at 2 m/s while the
// mosquito flies a figure-eight through the rooms.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vec3;

constexpr float kDt = 1.0f / 60;
constexpr float kSightRadius = 12.0f;
constexpr float kHalfCone = 55.0f;
constexpr float kMaxHeight = 3.0f;
constexpr float kWalkSpeed = 2.0f;

struct Walker {
  std::vector<Vec3> corners;
  size_t next = 0;
  int spot = 0;
  Vec3 position{0.0f};
  Vec3 forward{0, 0, 1};
  float patience = 0;
};

class HouseSight {
 public:
  explicit HouseSight(int humans) {
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    world.GetSystem<engine::SceneManager>().LoadScene("House");
    world.RunFrame(kDt);
    world.RunFrame(kDt);
    for (const char* group : {"House/Anchors/Waypoints", "House/Anchors/TaskSpots"}) {
      for (engine::Transform* t : world.Find(group)->GetTransform().Children()) {
        spots.push_back(t->Position());
      }
    }
    // The walk-through creature is the one that is looked for.
    auto* mosquito = world.Find("Mosquito")->GetComponent<engine::SphereCollider>();
    target = mosquito->Id();
    targetMask = 1u << mosquito->GetGameObject().Layer();
    houseMask = world.Layers().GetMask("Ground", "Furniture", "Wall");
    walkers.resize(static_cast<size_t>(humans));
    for (size_t i = 0; i < walkers.size(); ++i) {
      walkers[i].spot = static_cast<int>(i % spots.size());
      walkers[i].position = spots[static_cast<size_t>(walkers[i].spot)];
      Plan(walkers[i], static_cast<int>(i));
    }
  }

  // One fixed frame: the mosquito moves, every human looks and then walks.
  void Frame() {
    ++frame;
    float t = static_cast<float>(frame) * kDt, w = 2 * static_cast<float>(M_PI) / 60;
    fly = Vec3{5.2f * std::sin(w * t), 1.4f + 0.25f * std::sin(3 * w * t),
               0.4f + 3.6f * std::sin(2 * w * t)};
    physics.Scene().SetPose(target, fly, engine::Quat(1, 0, 0, 0));
    for (Walker& h : walkers) {
      Look(h);
      Walk(h);
    }
  }

  int overlaps = 0, candidates = 0, rays = 0, seen = 0;

 private:
  void Look(Walker& h) {
    Vec3 eye = h.position + Vec3{0, 1.6f, 0};
    ++overlaps;
    int found =
        engine::Physics::OverlapSphereNonAlloc(world, eye, kSightRadius, buffer, targetMask, false);
    bool sees = false;
    for (int i = 0; i < found; ++i) {
      ++candidates;
      Vec3 to = fly - eye;  // the one collider on the mosquito's layer
      float d = glm::length(to);
      if (std::abs(to.y) > kMaxHeight || d < 1e-4f) continue;
      if (glm::degrees(std::acos(glm::clamp(glm::dot(to / d, h.forward), -1.0f, 1.0f))) >=
          kHalfCone) {
        continue;
      }
      ++rays;
      if (!engine::Physics::Raycast(world, eye, to / d, d, houseMask, false)) sees = true;
    }
    seen += sees;
    h.patience = glm::clamp(h.patience + (sees ? 0.2f : -0.2f) * kDt, 0.0f, 1.0f);
  }

  void Walk(Walker& h) {
    float step = kWalkSpeed * kDt;
    while (step > 0 && h.next < h.corners.size()) {
      Vec3 to = h.corners[h.next] - h.position;
      float d = glm::length(to);
      if (d <= step) {
        h.position = h.corners[h.next++];
        step -= d;
        continue;
      }
      h.forward = glm::normalize(Vec3{to.x, 0, to.z});
      h.position += to / d * step;
      step = 0;
    }
    if (h.next >= h.corners.size()) Plan(h, h.spot + 5);
  }

  void Plan(Walker& h, int nextSpot) {
    h.spot = static_cast<int>(static_cast<size_t>(nextSpot) % spots.size());
    engine::NavPath path = nav.CalculatePath(h.position, spots[static_cast<size_t>(h.spot)],
                                             engine::NavigationSystem::AllAreas);
    h.corners = path.corners;
    h.next = 0;
  }

  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::PhysicsSystem& physics = world.GetSystem<engine::PhysicsSystem>();
  engine::NavigationSystem& nav = world.GetSystem<engine::NavigationSystem>();
  std::vector<Vec3> spots;
  std::vector<Walker> walkers;
  engine::ColliderId target;
  uint32_t targetMask = 0, houseMask = 0;
  std::array<engine::Ref<engine::Collider>, 5> buffer;
  int frame = 0;
  Vec3 fly{0.0f};
};

void BM_HouseSightWorkload(benchmark::State& state) {
  HouseSight sight(static_cast<int>(state.range(0)));
  for (int i = 0; i < 60; ++i) sight.Frame();  // the first second settles the walks
  sight.overlaps = sight.candidates = sight.rays = sight.seen = 0;
  for (auto _ : state) sight.Frame();
  double frames = static_cast<double>(state.iterations());
  state.counters["rays/frame"] = sight.rays / frames;
  state.counters["seen/frame"] = sight.seen / frames;
  state.counters["candidates/frame"] = sight.candidates / frames;
}
BENCHMARK(BM_HouseSightWorkload)->Arg(3)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

// The humans' line of sight in the real house: humans at the house's floor anchors, each
// turning slowly from its own heading, with the game's LineOfSight (6 m, 90 degrees, 1.5 m of
// height, walls and furniture in the way) while the walk-through mosquito flies a figure-eight
// through the rooms. Timed: each human's per-frame scan, the scan with the view fan as each
// frame rebuilds it (one ray per 4 degrees, a share of them recast), and with every ray of
// the fan cast; the rest of the frame is not.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/core/GameEventHandler.h"
#include "game/humans/sight/LineOfSight.h"
#include "game/ui/panels/UiManager.h"

namespace {

using engine::Vec3;

constexpr float kDt = 1.0f / 60;

enum class Fan { None, EachFrame, EveryRay };

class HouseSight {
 public:
  explicit HouseSight(int humans) {
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    world.GetSystem<engine::SceneManager>().LoadScene("House");
    world.RunFrame(kDt);  // the scene loads
    world.CreateObject("Hub")->AddComponent<game::GameEventHandler>();
    auto* ui = world.CreateObject("Ui")->AddComponent<game::UiManager>();
    ui->PateinceBar = world.CreateObject("Bar")->AddComponent<engine::Image>();
    std::vector<Vec3> spots;
    for (const char* group : {"House/Anchors/Waypoints", "House/Anchors/TaskSpots"}) {
      for (engine::Transform* t : world.Find(group)->GetTransform().Children()) {
        spots.push_back(t->Position());
      }
    }
    mosquito = world.Find("Mosquito");
    // Without its body the mosquito's collider goes where it is put at once, as the
    // creature's own moves take it between the physics steps of a real frame.
    if (auto* body = mosquito ? mosquito->GetComponent<engine::Rigidbody>() : nullptr) {
      body->SetEnabled(false);
    }
    if (auto* collider = mosquito ? mosquito->GetComponent<engine::Collider>() : nullptr) {
      target = collider->Id();
    }
    for (int i = 0; i < humans && !spots.empty(); ++i) AddHuman(spots[size_t(i) % spots.size()], i);
    world.RunFrame(kDt);  // the sights start
  }

  // The mosquito moves on, then every human looks (and draws its fan when asked).
  void Frame(Fan fan) {
    ++frame;
    float t = float(frame) * kDt, w = 2 * float(M_PI) / 60;
    Vec3 fly{5.2f * std::sin(w * t), 1.4f + 0.25f * std::sin(3 * w * t),
             0.4f + 3.6f * std::sin(2 * w * t)};
    mosquito->GetTransform().SetPosition(fly);
    world.GetSystem<engine::PhysicsSystem>().Scene().SetPose(target, fly, engine::Quat(1, 0, 0, 0));
    for (size_t i = 0; i < sights.size(); ++i) {
      game::LineOfSight* sight = sights[i];
      // Each human looks about as it would while walking, so its fan is never still.
      sight->GetTransform().SetEulerAngles({0, float(i) * 47.0f + float(frame) * 0.5f, 0});
      sight->FindVisibleTargets(false, false);
      if (fan == Fan::EachFrame) sight->UpdateFieldOfView();
      if (fan == Fan::EveryRay) sight->DrawFieldOfView();
      seen += sight->candidateTarget ? 1 : 0;
    }
  }

  bool Ready() const { return mosquito && !sights.empty(); }
  size_t Humans() const { return sights.size(); }
  long seen = 0;

 private:
  void AddHuman(Vec3 feet, int index) {
    auto* eyes = world.CreateObject("Eyes");
    eyes->GetTransform().SetPosition(feet + Vec3(0, 1.6f, 0));
    eyes->GetTransform().SetEulerAngles({0, float(index) * 47.0f, 0});
    auto* sight = eyes->AddComponent<game::LineOfSight>();
    sight->viewRadius = 6;
    sight->viewAngle = 90;
    sight->heightThreshold = 1.5f;
    sight->meshResolution = 0.25f;
    sight->meshDrop = 1.58f;
    sight->drawFieldOfView = false;  // timed by hand
    sight->targetMask.bits = world.Layers().GetMask("Animal");
    sight->obstacleMask.bits = world.Layers().GetMask("Furniture", "Wall");
    sights.push_back(sight);
  }

  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::GameObject* mosquito = nullptr;
  engine::ColliderId target;
  std::vector<game::LineOfSight*> sights;
  int frame = 0;
};

void RunSight(benchmark::State& state, Fan fan) {
  HouseSight house(static_cast<int>(state.range(0)));
  if (!house.Ready()) {
    state.SkipWithError("the house or its mosquito did not load");
    return;
  }
  for (int i = 0; i < 60; ++i) house.Frame(fan);
  house.seen = 0;
  for (auto _ : state) house.Frame(fan);
  double frames = static_cast<double>(state.iterations());
  state.counters["seen/frame"] = static_cast<double>(house.seen) / frames;
  state.counters["per human"] =
      benchmark::Counter(frames * static_cast<double>(house.Humans()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LineOfSightScan(benchmark::State& state) {
  RunSight(state, Fan::None);
}
BENCHMARK(BM_LineOfSightScan)->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_LineOfSightScanAndFan(benchmark::State& state) {
  RunSight(state, Fan::EachFrame);
}
BENCHMARK(BM_LineOfSightScanAndFan)->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_LineOfSightScanAndWholeFan(benchmark::State& state) {
  RunSight(state, Fan::EveryRay);
}
BENCHMARK(BM_LineOfSightScanAndWholeFan)->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

// Guidance of a running level in the house: the mosquito circles in the living room while the
// countdown runs, the arrow points at a task in the kitchen, two waypoint markers (one in
// sight nearby, one far off in the parents' bedroom) switch their forms, and the path line is
// drawn along the navigation mesh to the kitchen every physics step. The second figure is the
// same house and mosquito without the guidance; the difference is what the guidance costs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/levels/guidance/CountdownTimer.h"
#include "game/levels/guidance/DestinationArrow.h"
#include "game/levels/guidance/NavmeshPathDraw.h"
#include "game/levels/guidance/WaypointMarker.h"
#include "game/levels/guidance/WaypointMarkerManager.h"

namespace {

// Both benchmarks build their world through one constructor flag and time the same Frame call, so
// the set-up and the motion match and only the guidance objects differ. Construction assembles the
// game managers, house, mosquito and camera, adds the guidance if asked, then runs untimed frames.
// Each Frame places the mosquito and camera before stepping the world, so components updated in
// that step see the new positions.
constexpr double kFrame = 1.0 / 60;
const engine::Vec3 kCircleCentre{-4.5f, 1.0f, -2.5f};
const engine::Vec3 kKitchenTask{3.5f, 0.9f, -2.5f};

// Use one instance at a time: the constructor points the global PreferenceManager at this object's
// store and the destructor clears that setting. The raw pointers refer to objects created in
// _world.
class GuidanceWorld {
 public:
  explicit GuidanceWorld(bool withGuidance) {
    game::PreferenceManager::UseStore(&_store);
    auto& assets = _world.GetSystem<engine::AssetDatabase>();
    assets.SetRoot(SKEETER_ASSETS_DIR);
    _world.CreateObject("Hub")->AddComponent<game::GameEventHandler>();
    _world.CreateObject("GameManager")->AddComponent<game::GameManager>();
    if (auto house = assets.Load<engine::Template>("templates/House.json")) {
      engine::Instantiate(*house);
    }
    _mosquito = _world.CreateObject("Mosquito");
    _mosquito->GetTransform().SetPosition(kCircleCentre);
    _camera = _world.CreateObject("Camera")->AddComponent<engine::Camera>();
    // Has to follow the mosquito and camera, whose pointers the guidance keeps, and precede the
    // warm-up, so its first frames are not timed.
    if (withGuidance) AddGuidance();
    // Half a second of simulated time, which also carries _angle to 30 * 0.02 = 0.6 rad before
    // timing starts.
    for (int i = 0; i < 30; ++i) Frame();  // the house bakes its navigation mesh
  }
  // This body runs before the members are destroyed, so PreferenceManager lets go of _store while
  // it still exists.
  ~GuidanceWorld() { game::PreferenceManager::UseStore(nullptr); }

  // A step of 0.02 rad on a 1.2 m radius moves the mosquito 0.024 m, about 1.44 m/s; a full circle
  // takes about 314 frames.
  void Frame() {
    _angle += 0.02f;
    engine::Vec3 at = kCircleCentre + engine::Vec3{std::cos(_angle), 0, std::sin(_angle)} * 1.2f;
    _mosquito->GetTransform().SetPosition(at);
    // Subtracting {0, -0.1, 0.5} puts the camera 0.1 m above the mosquito and 0.5 m towards
    // negative z, whatever the angle.
    _camera->GetTransform().SetPosition(at - engine::Vec3{0, -0.1f, 0.5f});
    _camera->GetTransform().LookAt(at);
    _world.RunFrame(kFrame);
  }

  size_t PathCorners() const { return _line ? _line->positions.size() : 0; }

 private:
  void AddGuidance() {
    auto* canvas = _world.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    auto* timerObject = _world.CreateObject("Timer", &canvas->GetTransform());
    timerObject->AddComponent<engine::RectTransform>();
    auto* timer = timerObject->AddComponent<game::CountdownTimer>();
    timer->timerText = timerObject->AddComponent<engine::Text>();
    timer->ToggleTimerRunning(true, 1e6f);

    auto* arrowObject = _world.CreateObject("Arrow");
    // Kept inactive until the player, the pointer child and the destination are in place, so the
    // arrow never becomes active half wired.
    arrowObject->SetActive(false);
    auto* arrow = arrowObject->AddComponent<game::DestinationArrow>();
    arrow->playerTransform = &_mosquito->GetTransform();
    _world.CreateObject("Pointer", &arrowObject->GetTransform());
    auto* task = _world.CreateObject("KitchenTask");
    task->GetTransform().SetPosition(kKitchenTask);
    arrow->_destinationTransform = &task->GetTransform();
    arrowObject->SetActive(true);

    auto* manager = _world.CreateObject("Markers")->AddComponent<game::WaypointMarkerManager>();
    manager->PlayerTransform = &_mosquito->GetTransform();
    manager->PlayerCamera = _camera;
    // Over the circle the sofa is about 0.2 to 2.6 m from the mosquito and the bed about 5 to 7.4
    // m.
    AddMarker(*manager, *canvas, "Sofa", {-5.0f, 0.9f, -1.2f});
    AddMarker(*manager, *canvas, "Bed", {-3.0f, 0.9f, 3.5f});

    auto* lineObject = _world.CreateObject("PathLine");
    lineObject->SetActive(false);
    _line = lineObject->AddComponent<engine::LineRenderer>();
    auto* path = lineObject->AddComponent<game::NavmeshPathDraw>();
    path->lr = _line;
    path->startPoint = &_mosquito->GetTransform();
    // Shares the arrow's task object, so both lead to the same point.
    path->destination = &task->GetTransform();
    lineObject->SetActive(true);
  }

  void AddMarker(game::WaypointMarkerManager& manager, engine::GameObject& canvas, const char* name,
                 engine::Vec3 at) {
    auto* target = _world.CreateObject(name);
    target->GetTransform().SetPosition(at);
    target->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    auto* marker = target->AddComponent<game::WaypointMarker>();
    marker->waypointMarkerManager = &manager;
    marker->worldMarker = _world.CreateObject(std::string(name) + "World");
    auto* screen = _world.CreateObject(std::string(name) + "Screen", &canvas.GetTransform());
    marker->uiMarker = screen->AddComponent<engine::RectTransform>();
  }

  engine::World _world{engine::WorldOptions{.echoLogToStderr = false}};
  // Declared after _world because it takes that world's log; it is therefore also destroyed first.
  engine::PreferenceStore _store{engine::PreferenceStore::InMemory{}, _world.GetLog()};
  engine::GameObject* _mosquito = nullptr;
  engine::Camera* _camera = nullptr;
  engine::LineRenderer* _line = nullptr;
  float _angle = 0;
};

void BM_GuidanceFrame(benchmark::State& state) {
  GuidanceWorld world(true);
  for (auto _ : state) world.Frame();
  // A snapshot after the last timed frame, not an average over the run.
  state.counters["pathCorners"] = static_cast<double>(world.PathCorners());
}
BENCHMARK(BM_GuidanceFrame)->Unit(benchmark::kMicrosecond);

void BM_GuidanceFrameWithoutGuidance(benchmark::State& state) {
  GuidanceWorld world(false);
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_GuidanceFrameWithoutGuidance)->Unit(benchmark::kMicrosecond);

}  // namespace

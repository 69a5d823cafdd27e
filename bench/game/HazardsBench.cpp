// The hazards at work: a world with the fan's stream blowing the mosquito (put back into the
// stream every frame), a heating coil and an electric coil with their markers turning, the
// frog turning to watch it, and a shield and a speed boost running. Its frame is what the
// hazards, the frog and the powerups cost on top of an empty world's (the second figure).
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/mosquito/MosquitoAreaHandler.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/mosquito/MosquitoHealthManager.h"
#include "game/mosquito/MosquitoInputController.h"
#include "game/powerups/PowerupManager.h"
#include "kit/locomotion/CreatureController.h"

namespace {

constexpr double kFrame = 1.0 / 60;
const engine::Vec3 kInStream{0, 1.15f, 0.8f};

class HazardWorld {
 public:
  explicit HazardWorld(bool withHazards) {
    game::PreferenceManager::UseStore(&_store);
    auto& assets = _world.GetSystem<engine::AssetDatabase>();
    assets.SetRoot(SKEETER_ASSETS_DIR);
    _world.CreateObject("Hub")->AddComponent<game::GameEventHandler>();
    _world.CreateObject("GameManager")->AddComponent<game::GameManager>();
    MakeMosquito();
    if (withHazards) {
      Place(assets, "Fan", {0, 0, 0}, 0);
      Place(assets, "Coil", {1.5f, 0, 0}, 0);
      Place(assets, "ElectricCoil", {-1.5f, 0, 0}, 0);
      Place(assets, "Frog", {0, 0, 3.5f}, 180);  // in sight, out of reach
      auto* manager = _world.CreateObject("Powerups")->AddComponent<game::PowerupManager>();
      manager->Player = _mosquito;
      manager->On_Shield(1e6f);
      manager->On_SpeedBooster(true, 1.5f, 1e6f);
    }
    for (int i = 0; i < 150; ++i) Frame();  // the hazards find the mosquito after 2 s
  }
  ~HazardWorld() { game::PreferenceManager::UseStore(nullptr); }

  void Frame() {
    _mosquito->GetTransform().SetPosition(kInStream);
    _world.RunFrame(kFrame);
  }

 private:
  void MakeMosquito() {
    _mosquito = _world.CreateObject("Mosquito");
    _mosquito->SetTag("Animal");
    _mosquito->GetTransform().SetPosition(kInStream);
    _mosquito->AddComponent<engine::SphereCollider>()->radius = 0.04f;
    auto* body = _mosquito->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* animal = _mosquito->AddComponent<kit::CreatureController>();
    animal->speedSets = {{"Safe", {{"Hover", 0.75f, 240}}},
                         {"Fly", {{"Fly", 2.2f, 300}, {"Sprint", 4, 360}}}};
    animal->currentSpeedIndex = 1;
    animal->radius = 0.04f;
    animal->LockMovement(true);
    _mosquito->AddComponent<game::MosquitoAreaHandler>();
    _mosquito->AddComponent<game::MosquitoBloodSuckingController>();
    _mosquito->AddComponent<game::MosquitoInputController>();
    _mosquito->AddComponent<game::MosquitoHealthManager>();
    _world.CreateObject("Body", &_mosquito->GetTransform());
  }
  void Place(engine::AssetDatabase& assets, const char* name, engine::Vec3 at, float yaw) {
    auto t = assets.Load<engine::Template>(std::string("templates/hazards/") + name + ".json");
    if (t) engine::Instantiate(*t, at, engine::QuatFromEuler({0, yaw, 0}));
  }

  engine::World _world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::PreferenceStore _store{engine::PreferenceStore::InMemory{}, _world.GetLog()};
  engine::GameObject* _mosquito = nullptr;
};

void BM_HazardsFrame(benchmark::State& state) {
  HazardWorld world(true);
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_HazardsFrame)->Unit(benchmark::kMicrosecond);

void BM_HazardsFrameWithoutHazards(benchmark::State& state) {
  HazardWorld world(false);
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_HazardsFrameWithoutHazards)->Unit(benchmark::kMicrosecond);

}  // namespace

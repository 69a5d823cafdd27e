// The mosquito flying in the house level with three humans in reach: a whole simulation
// frame (no drawing), and the same frame with the mosquito's own components switched off, so
// the difference is what the mosquito, its controller and its camera rig cost.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/PreferenceManager.h"
#include "game/levels/LevelManager.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class MosquitoLevel {
 public:
  MosquitoLevel() {
    game::PreferenceManager::UseStore(&_store);
    game::PreferenceManager::SetIsFirstTimeLevelPlaying(false);  // no intro
    _world.GetSystem<engine::NavigationSystem>().SetCacheDirectory(
        std::filesystem::temp_directory_path() / "skeeter-bench-mosquito-nav");
    auto& assets = _world.GetSystem<engine::AssetDatabase>();
    assets.SetRoot(SKEETER_ASSETS_DIR);
    _world.GetSystem<engine::SceneManager>().LoadScene("MosquitoLevel");
    for (int i = 0; i < 3; ++i) _world.RunFrame(kFrame);
    AddHumans(assets);
    _world.GetSystem<engine::InputSystem>().SetAxis("Move", {0.3f, 0.2f});
    for (int i = 0; i < 150; ++i) _world.RunFrame(kFrame);  // the take-off waits 2 s
  }
  ~MosquitoLevel() { game::PreferenceManager::UseStore(nullptr); }

  bool Ready() const {
    auto* levels = game::LevelManager::Instance.Get();
    return levels && levels->GetCurrentLevel() && _mosquito;
  }
  void Frame() { _world.RunFrame(kFrame); }
  // The mosquito's components, from the collider down, on or off.
  void MosquitoActive(bool on) {
    if (_mosquito) _mosquito->SetActive(on);
  }

 private:
  void AddHumans(engine::AssetDatabase& assets) {
    auto tagged = _world.FindObjectsWithTag("Animal");
    _mosquito = tagged.empty() ? nullptr : tagged.front();
    auto human = assets.Load<engine::Template>("templates/humans/StandingWife.json");
    if (!human) return;
    engine::Instantiate(*human, engine::Vec3(-4.2f, 0, -2.6f), engine::Quat(1, 0, 0, 0));
    engine::Instantiate(*human, engine::Vec3(-2.9f, 0, -2.2f), engine::Quat(1, 0, 0, 0));
  }

  engine::World _world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::PreferenceStore _store{engine::PreferenceStore::InMemory{}, _world.GetLog()};
  engine::GameObject* _mosquito = nullptr;
};

void RunLevel(benchmark::State& state, bool withMosquito) {
  MosquitoLevel level;
  if (!level.Ready()) {
    state.SkipWithError("the mosquito level did not start");
    return;
  }
  level.MosquitoActive(withMosquito);
  for (auto _ : state) level.Frame();
}

void BM_MosquitoLevelFrameFlying(benchmark::State& state) {
  RunLevel(state, true);
}
BENCHMARK(BM_MosquitoLevelFrameFlying)->Unit(benchmark::kMicrosecond);

void BM_MosquitoLevelFrameWithoutMosquito(benchmark::State& state) {
  RunLevel(state, false);
}
BENCHMARK(BM_MosquitoLevelFrameWithoutMosquito)->Unit(benchmark::kMicrosecond);

}  // namespace

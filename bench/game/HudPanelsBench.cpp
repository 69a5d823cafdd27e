// The HUD and the result panels of the mosquito's level: a simulation frame with the display
// busy (the danger warning throbbing, the patience bar following, the completion panel
// counting its coins up) against the same frame with the display's objects switched off, and
// the UI system's draw list of that display on its own.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/core/PreferenceManager.h"
#include "game/ui/hud/MosquitoUIController.h"
#include "game/ui/panels/UiManager.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class DisplayLevel {
 public:
  DisplayLevel() {
    game::PreferenceManager::UseStore(&_store);
    game::PreferenceManager::SetIsFirstTimeLevelPlaying(false);  // no intro
    _world.GetSystem<engine::NavigationSystem>().SetCacheDirectory(
        std::filesystem::temp_directory_path() / "skeeter-bench-hud-nav");
    _world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    _world.GetSystem<engine::SceneManager>().LoadScene("MosquitoLevel");
    for (int i = 0; i < 150; ++i) _world.RunFrame(kFrame);  // the joystick is in, in flight
    _hud = _world.FindObjectsOfType<game::MosquitoUIController>().empty()
               ? nullptr
               : _world.FindObjectsOfType<game::MosquitoUIController>().front();
    _ui = game::UiManager::instance.Get();
    _player = _world.Find("PlayerCanvas");
    _results = _world.Find("ResultCanvas");
  }
  ~DisplayLevel() { game::PreferenceManager::UseStore(nullptr); }

  bool Ready() const { return _hud && _ui && _player && _results; }

  // The warning running for the whole benchmark, and the completion panel up.
  void Busy() {
    _hud->ShowDangerIncomingImages(1e6f, {});
    _ui->CompletePanel->SetActive(true);
  }
  void DisplayActive(bool on) {
    _player->SetActive(on);
    _results->SetActive(on);
    _hud->SetEnabled(on);
  }
  void Frame() { _world.RunFrame(kFrame); }
  void DrawList() { _world.GetSystem<engine::UiSystem>().BuildDrawList(); }
  size_t Items() { return _world.GetSystem<engine::UiSystem>().DrawList().size(); }

 private:
  engine::World _world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::PreferenceStore _store{engine::PreferenceStore::InMemory{}, _world.GetLog()};
  game::MosquitoUIController* _hud = nullptr;
  game::UiManager* _ui = nullptr;
  engine::GameObject* _player = nullptr;
  engine::GameObject* _results = nullptr;
};

void RunFrames(benchmark::State& state, bool withDisplay) {
  DisplayLevel level;
  if (!level.Ready()) {
    state.SkipWithError("the level's display did not start");
    return;
  }
  level.Busy();
  level.DisplayActive(withDisplay);
  for (auto _ : state) level.Frame();
}

void BM_LevelFrameWithHudAndPanels(benchmark::State& state) {
  RunFrames(state, true);
}
BENCHMARK(BM_LevelFrameWithHudAndPanels)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameWithoutHudAndPanels(benchmark::State& state) {
  RunFrames(state, false);
}
BENCHMARK(BM_LevelFrameWithoutHudAndPanels)->Unit(benchmark::kMicrosecond);

// The draw list of the HUD with the completion panel over it.
void BM_HudAndPanelDrawList(benchmark::State& state) {
  DisplayLevel level;
  if (!level.Ready()) {
    state.SkipWithError("the level's display did not start");
    return;
  }
  level.Busy();
  level.Frame();
  for (auto _ : state) level.DrawList();
  state.counters["items"] = static_cast<double>(level.Items());
}
BENCHMARK(BM_HudAndPanelDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

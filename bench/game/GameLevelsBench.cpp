// The game's own levels in the Gameplay scene: a simulation frame of a standard sequence level
// (three humans, the mosquito, hazards, the HUD and its tweens) and of the heaviest one, the
// scene's load with a level and its navigation from the cache, the process from its start to
// the main menu's first frame, and the resident memory of the game playing the heaviest level.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/PreferenceManager.h"
#include "game/levels/LevelManager.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kStandardLevel = 9;   // three humans, the blood machine, a countdown
constexpr int kHeaviestLevel = 10;  // three humans, a fan, an electric coil, a cup

std::filesystem::path NavCache() {
  return std::filesystem::temp_directory_path() / "skeeter-bench-levels-nav";
}

// The Gameplay scene as a returning player at `index` sees it, headless.
class GameplayLevel {
 public:
  explicit GameplayLevel(int index) {
    game::PreferenceManager::UseStore(&_store);
    game::PreferenceManager::SetCurrentLevel(index);
    game::PreferenceManager::SetCurrentLeveldummy(index + 1);
    game::PreferenceManager::SetIsFirstTimeLevelPlaying(false);
    _world.GetSystem<engine::NavigationSystem>().SetCacheDirectory(NavCache());
    _world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    _world.GetSystem<engine::AudioSystem>().Clips().SetRoot(SKEETER_ASSETS_DIR);
  }
  ~GameplayLevel() { game::PreferenceManager::UseStore(nullptr); }

  void Load() { _world.GetSystem<engine::SceneManager>().LoadScene("Gameplay"); }
  void Frame() { _world.RunFrame(kFrame); }
  bool Built() const {
    auto* manager = game::LevelManager::Instance.Get();
    return manager && manager->GetCurrentLevel();
  }

 private:
  engine::World _world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::PreferenceStore _store{engine::PreferenceStore::InMemory{}, _world.GetLog()};
};

// Frames of a level under way: the mosquito flying (2 s in), humans at work, the countdown on.
void LevelFrames(benchmark::State& state, int index) {
  GameplayLevel level(index);
  level.Load();
  for (int i = 0; i < 180; ++i) level.Frame();
  if (!level.Built()) return state.SkipWithError("the level was not built");
  for (auto _ : state) level.Frame();
}

void BM_StandardSequenceLevelFrame(benchmark::State& state) {
  LevelFrames(state, kStandardLevel);
}
BENCHMARK(BM_StandardSequenceLevelFrame)->Unit(benchmark::kMillisecond);

void BM_HeaviestSequenceLevelFrame(benchmark::State& state) {
  LevelFrames(state, kHeaviestLevel);
}
BENCHMARK(BM_HeaviestSequenceLevelFrame)->Unit(benchmark::kMillisecond);

// The scene load with its level built and the navigation read from the cache (warmed by a
// first load before timing): the load call and the frames until the level stands.
void BM_GameplayLoadWithLevelFromNavCache(benchmark::State& state) {
  {
    GameplayLevel warm(kStandardLevel);
    warm.Load();
    for (int i = 0; i < 3; ++i) warm.Frame();
  }
  for (auto _ : state) {
    GameplayLevel level(kStandardLevel);
    auto start = std::chrono::steady_clock::now();
    level.Load();
    while (!level.Built()) level.Frame();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_GameplayLoadWithLevelFromNavCache)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Runs the game binary with these arguments, its stderr read line by line; the time until a
// line holding `marker` shows, and the process's peak resident memory in kB.
struct Spawned {
  bool seen = false;
  double seconds = 0;
  long maxRssKb = 0;
  double cpuSeconds = 0;  // user and system time of the whole run, to its exit
};
Spawned RunGame(std::vector<std::string> args, const char* marker) {
  std::string binary = SKEETER_BINARY;
  args.insert(args.begin(), binary);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Spawned out;
  int fds[2];
  if (pipe(fds) != 0) return out;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int failed = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  FILE* from = fdopen(fds[0], "r");
  char line[2048];
  while (!failed && std::fgets(line, sizeof line, from) != nullptr) {
    if (!out.seen && marker && std::strstr(line, marker) != nullptr) {
      out.seen = true;
      out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  std::fclose(from);
  if (failed) return out;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  out.maxRssKb = usage.ru_maxrss;
  out.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                   1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  return out;
}

std::string FreshDataDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  return dir.string();
}

// From the process's start to the first frame of the main menu, in a window (the menu scene
// straight away: the splash waits on the services' start-up by design). cpu_ms: the process's
// own processor time for the whole run (one frame), which a busy machine does not stretch.
void BM_StartToMainMenuFirstFrame(benchmark::State& state) {
  std::string menu = std::string(SKEETER_ASSETS_DIR) + "/scenes/MainMenu.json";
  double cpu = 0;
  for (auto _ : state) {
    Spawned run = RunGame({"--scene", menu, "--frames", "1", "--no-vsync", "--data-dir",
                           FreshDataDir("skeeter-bench-menu")},
                          "First frame shown");
    if (!run.seen) return state.SkipWithError("the menu showed no frame");
    state.SetIterationTime(run.seconds);
    cpu += run.cpuSeconds;
  }
  state.counters["cpu_ms"] = 1000.0 * cpu / double(state.iterations());
}
BENCHMARK(BM_StartToMainMenuFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The whole game process headless playing the heaviest level for 20 s of game time: its peak
// resident memory (counter rss_mb).
void BM_HeaviestLevelResidentMemory(benchmark::State& state) {
  std::string scene = std::string(SKEETER_ASSETS_DIR) + "/scenes/Gameplay.json";
  long peakKb = 0;
  for (auto _ : state) {
    Spawned run = RunGame({"--headless", "--level", std::to_string(kHeaviestLevel), "--scene",
                           scene, "--frames", "1200", "--frame-time", "0.016666", "--data-dir",
                           FreshDataDir("skeeter-bench-rss"), "--log", "/dev/null"},
                          nullptr);
    if (run.maxRssKb <= 0) return state.SkipWithError("the game did not run");
    peakKb = std::max(peakKb, run.maxRssKb);
  }
  state.counters["rss_mb"] = peakKb / 1024.0;
}
BENCHMARK(BM_HeaviestLevelResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

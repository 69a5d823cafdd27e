// The skeeter executable. For now it runs the engine loop, headless or in an empty window;
// the game itself plugs in here as its pieces land.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

struct Options {
  bool headless = false;
  long frames = -1;
  double seconds = -1;
  uint64_t seed = 0x5EED;
  std::string dataDir;
  double frameTime = 0;  // 0: real time
  std::string scene;     // a scene file to load and run (headless)
};

// The saved preferences live in the user's data directory; with none usable the game still
// runs, keeping its settings in memory only.
std::unique_ptr<engine::PreferenceStore> OpenPreferences(const Options& o, engine::Log& log) {
  auto dir = engine::DataDirectory::Resolve(o.dataDir, engine::DataDirectory::ProcessEnvironment());
  if (!dir.IsResolved()) {
    log.Error(
        "No data directory (set --data-dir, SKEETER_DATA_DIR or HOME): settings stay in memory");
    return std::make_unique<engine::PreferenceStore>(engine::PreferenceStore::InMemory{}, log);
  }
  auto store = std::make_unique<engine::PreferenceStore>(dir.PreferenceFile(), log);
  if (store->IsDurable()) log.Info("Preferences: {}", dir.PreferenceFile().string());
  return store;
}

bool ShouldStop(const engine::World& world, const Options& o) {
  if (o.frames >= 0 && world.GetTime().FrameCount() >= o.frames) return true;
  if (o.seconds >= 0 && world.GetTime().RealTime() >= o.seconds) return true;
  return false;
}

void Step(engine::World& world, const Options& o) {
  if (o.frameTime > 0) {
    world.RunFrame(o.frameTime);
  } else {
    world.RunFrame();
  }
}

// Loads one scene file and runs it, so data files can be checked from the command line:
// 0 when it loaded cleanly, 1 when it did not load, 2 when it loaded with data errors.
int RunSceneFile(const Options& o) {
  engine::WorldOptions wo;
  wo.seed = o.seed;
  engine::World world(wo);
  auto& assets = world.GetSystem<engine::AssetDatabase>();
  assets.SetRoot(SKEETER_ASSETS_DIR);
  auto& scenes = world.GetSystem<engine::SceneManager>();
  scenes.SceneLoaded().Add([&world](const engine::LoadedScene& s) {
    world.GetLog().Info("Scene '{}' loaded from {} ({} root objects)", s.name, s.file, s.rootCount);
  });
  std::filesystem::path file = o.scene;
  if (!std::filesystem::exists(file) && std::filesystem::exists(assets.Root() / file)) {
    file = assets.Root() / file;
  }
  auto load = scenes.LoadSceneFile(file);
  Options bounded = o;
  if (bounded.frames < 1 && bounded.seconds < 0) bounded.frames = 1;  // the load takes a frame
  do {
    Step(world, bounded);
  } while (!ShouldStop(world, bounded));
  if (!load->Succeeded()) {
    world.GetLog().Error("Scene file '{}' did not load", o.scene);
    return 1;
  }
  if (assets.ErrorCount() > 0) {
    world.GetLog().Error("Scene file '{}' loaded with {} data errors", o.scene,
                         assets.ErrorCount());
    return 2;
  }
  return 0;
}

int RunHeadless(const Options& o) {
  if (!o.scene.empty()) return RunSceneFile(o);
  engine::WorldOptions wo;
  wo.seed = o.seed;
  engine::World world(wo);
  auto prefs = OpenPreferences(o, world.GetLog());
  if (o.frames < 0 && o.seconds < 0) {
    world.GetLog().Warning("Headless run with neither --frames nor --seconds: running 600 frames");
  }
  Options bounded = o;
  if (o.frames < 0 && o.seconds < 0) bounded.frames = 600;
  world.GetLog().Info("Headless engine loop started (no game content yet)");
  while (!ShouldStop(world, bounded)) Step(world, bounded);
  world.GetLog().Info("Ran {} frames, {:.2f} s of game time", world.GetTime().FrameCount(),
                      world.GetTime().GameTime());
  return 0;
}

int RunWindowed(const Options& o) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "[warning] No display (%s): running the headless loop instead\n",
                 SDL_GetError());
    return RunHeadless(o);
  }
  SDL_Window* window = SDL_CreateWindow("Skeeter", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 720, SDL_WINDOW_RESIZABLE);
  if (!window) {
    std::fprintf(stderr, "[warning] Cannot open a window (%s): running headless\n", SDL_GetError());
    SDL_Quit();
    return RunHeadless(o);
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  engine::WorldOptions wo;
  wo.seed = o.seed;
  engine::World world(wo);
  world.GetLog().Info(
      "Empty window: the engine loop runs, the game is not in yet. Close it to quit.");
  bool running = true;
  while (running && !ShouldStop(world, o)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) running = false;
    }
    Step(world, o);
    if (renderer) {
      SDL_SetRenderDrawColor(renderer, 40, 44, 52, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    } else {
      SDL_Delay(16);
    }
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Skeeter: fly a mosquito through a family's house"};
  Options o;
  app.add_flag("--headless", o.headless, "Run without a window, sound or haptics");
  app.add_option("--frames", o.frames, "Stop after this many frames");
  app.add_option("--seconds", o.seconds, "Stop after this many seconds of real time");
  app.add_option("--frame-time", o.frameTime, "Drive each frame with this many seconds");
  app.add_option("--seed", o.seed, "Seed of the random source");
  app.add_option("--data-dir", o.dataDir, "Directory of saved preferences");
  app.add_option("--scene", o.scene, "Load this scene file and run it (with --headless)");
  CLI11_PARSE(app, argc, argv);
  return o.headless ? RunHeadless(o) : RunWindowed(o);
}

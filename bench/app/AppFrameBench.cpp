// Frames drawn on llvmpipe at 1280 x 720 (a 300-object lit scene with 40 UI elements, and the
// kit's test room), after a warm-up that compiles the shaders; the same world headless; and
// the time from starting the game to its first shown frame.
// Rasteriser threads: one by default; SKEETER_BENCH_LP_THREADS=default leaves Mesa's choice
// (one per core), any other value is passed on as LP_NUM_THREADS.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/SceneBuilder.h"
#include "app/platform/Window.h"
#include "app/render/GlRenderer.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/render/RenderSystem.h"

extern char** environ;

namespace {

constexpr int kW = 1280, kH = 720;
// Frames drawn before timing: the first compiles shaders and fills caches.
constexpr int kWarmUpFrames = 10;

void BuildBenchScene(engine::World& world) {
  world.GetSystem<engine::RenderSystem>().SetScreenSize(kW, kH);
  world.GetSystem<engine::RenderSystem>().Assets().SetDefaultFontPath(SKEETER_DEFAULT_FONT);
  app::SceneBuilder b(world);
  b.Camera({0, 12, -22}, {0, 0, 0});
  b.Shape("floor", engine::PrimitiveType::Plane, {0, 0, 0}, engine::Vec3(4), {0.6f, 0.5f, 0.4f, 1});
  const engine::PrimitiveType shapes[] = {
      engine::PrimitiveType::Cube, engine::PrimitiveType::Sphere, engine::PrimitiveType::Capsule,
      engine::PrimitiveType::Cylinder};
  for (int i = 0; i < 299; ++i) {
    float x = static_cast<float>(i % 20) * 1.6f - 15, z = static_cast<float>(i / 20) * 1.6f - 10;
    float hue = static_cast<float>(i % 7) / 7;
    b.Shape("thing", shapes[i % 4], {x, 0.6f, z}, engine::Vec3(0.8f), {hue, 1 - hue, 0.5f, 1});
  }
  engine::GameObject* canvas = b.Canvas();
  for (int i = 0; i < 20; ++i) {
    engine::Vec2 at{60.0f + static_cast<float>(i) * 60, 40};
    b.Image(canvas, "icon", at, {50, 50}, {0.2f, 0.2f, 0.2f, 0.6f});
    b.Label(canvas, "12 / 50", at + engine::Vec2(0, 60), {60, 30}, 16, {1, 1, 1, 1});
  }
}

// The kit's test room, as the game loads it.
void BuildKitRoom(engine::World& world) {
  world.GetSystem<engine::RenderSystem>().SetScreenSize(kW, kH);
  world.GetSystem<engine::RenderSystem>().Assets().SetDefaultFontPath(SKEETER_DEFAULT_FONT);
  world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
  world.GetSystem<engine::SceneManager>().LoadScene("KitTest");
  world.RunFrame(1.0 / 60);
}

// What LP_NUM_THREADS the benchmarks run with, or "default".
const char* RasteriserThreads() {
  const char* wanted = std::getenv("SKEETER_BENCH_LP_THREADS");
  return wanted != nullptr && *wanted != '\0' ? wanted : "1";
}

// One hidden window for the process, kept to its end (tearing a context down unloads parts
// of Mesa, whose own leaks a sanitized build would then report).
app::Window* BenchWindow(std::string& error) {
  static app::Window* window = [&error]() -> app::Window* {
    // Read when Mesa starts.
    if (std::strcmp(RasteriserThreads(), "default") != 0) {
      setenv("LP_NUM_THREADS", RasteriserThreads(), 1);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    return app::Window::Open({"bench", kW, kH, false, false, 0, true}, error).release();
  }();
  return window;
}

void RenderedFrames(benchmark::State& state, void (*build)(engine::World&)) {
  std::string error;
  if (!BenchWindow(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  build(world);
  app::GlRenderer renderer(world, SKEETER_SHADER_DIR);
  auto frame = [&] {
    world.RunFrame(1.0 / 60);
    renderer.Draw(kW, kH);
    glFinish();  // the frame is only done when the rasteriser is
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  for (auto _ : state) frame();
  state.SetLabel(std::string("lp_threads=") + RasteriserThreads());
}

void BM_RenderedFrame300Objects40Ui(benchmark::State& state) {
  RenderedFrames(state, BuildBenchScene);
}
BENCHMARK(BM_RenderedFrame300Objects40Ui)->Unit(benchmark::kMillisecond);

void BM_RenderedFrameKitRoom(benchmark::State& state) {
  RenderedFrames(state, BuildKitRoom);
}
BENCHMARK(BM_RenderedFrameKitRoom)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrame300Objects40Ui(benchmark::State& state) {
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  BuildBenchScene(world);
  for (auto _ : state) world.RunFrame(1.0 / 60);
}
BENCHMARK(BM_HeadlessFrame300Objects40Ui)->Unit(benchmark::kMicrosecond);

// Waits for the game's "First frame shown" log line on `from`; false when it never comes.
bool WaitForFirstFrame(FILE* from) {
  char line[1024];
  while (std::fgets(line, sizeof line, from) != nullptr) {
    if (std::strstr(line, "First frame shown") != nullptr) return true;
  }
  return false;
}

// The game process from its start to its first shown frame; shutdown_ms is the time from
// there to its exit (one frame is asked for, so it exits right after).
void BM_StartToFirstFrame(benchmark::State& state) {
  std::string dataDir = (std::filesystem::temp_directory_path() / "skeeter-bench-data").string();
  std::string binary = SKEETER_BINARY;
  const char* argv[] = {binary.c_str(), "--frames", "1", "--data-dir", dataDir.c_str(), nullptr};
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  double shutdownSeconds = 0;
  for (auto _ : state) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return state.SkipWithError("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int failed =
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    FILE* log = fdopen(pipeFds[0], "r");
    bool shown = !failed && WaitForFirstFrame(log);
    auto firstFrame = std::chrono::steady_clock::now();
    while (std::fgetc(log) != EOF) {
    }
    std::fclose(log);
    int status = 0;
    if (!failed) waitpid(pid, &status, 0);
    std::chrono::duration<double> toFrame = firstFrame - start;
    std::chrono::duration<double> toExit = std::chrono::steady_clock::now() - firstFrame;
    if (!shown) return state.SkipWithError("the game showed no frame");
    state.SetIterationTime(toFrame.count());
    shutdownSeconds += toExit.count();
    // Not an error here: a sanitized game may exit non-zero over Mesa's own leaks.
    state.counters["exit"] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  state.counters["shutdown_ms"] = 1000.0 * shutdownSeconds / double(state.iterations());
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// Frames of a 300-object lit scene with 40 UI elements at 1280 x 720: drawn on llvmpipe (one
// rasteriser thread) and headless; and the time from starting the game to its first frame.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/SceneBuilder.h"
#include "app/platform/Window.h"
#include "app/render/GlRenderer.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

extern char** environ;

namespace {

constexpr int kW = 1280, kH = 720;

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

// One hidden window for the process, kept to its end (tearing a context down unloads parts
// of Mesa, whose own leaks a sanitized build would then report).
app::Window* BenchWindow(std::string& error) {
  static app::Window* window = [&error]() -> app::Window* {
    setenv("LP_NUM_THREADS", "1", 1);  // one rasteriser thread, read when Mesa starts
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    return app::Window::Open({"bench", kW, kH, false, false, 0, true}, error).release();
  }();
  return window;
}

void BM_RenderedFrame300Objects40Ui(benchmark::State& state) {
  std::string error;
  if (!BenchWindow(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  BuildBenchScene(world);
  app::GlRenderer renderer(world, SKEETER_SHADER_DIR);
  for (auto _ : state) {
    world.RunFrame(1.0 / 60);
    renderer.Draw(kW, kH);
    glFinish();  // the frame is only done when the rasteriser is
  }
}
BENCHMARK(BM_RenderedFrame300Objects40Ui)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrame300Objects40Ui(benchmark::State& state) {
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  BuildBenchScene(world);
  for (auto _ : state) world.RunFrame(1.0 / 60);
}
BENCHMARK(BM_HeadlessFrame300Objects40Ui)->Unit(benchmark::kMicrosecond);

// The whole game process to its first presented frame (and its exit right after).
void BM_StartToFirstFrame(benchmark::State& state) {
  std::string dataDir = (std::filesystem::temp_directory_path() / "skeeter-bench-data").string();
  std::string binary = SKEETER_BINARY;
  const char* argv[] = {binary.c_str(), "--frames", "1", "--data-dir", dataDir.c_str(), nullptr};
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ)) {
      state.SkipWithError("cannot start the game");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    // Not an error here: a sanitized game may exit non-zero over Mesa's own leaks.
    state.counters["exit"] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

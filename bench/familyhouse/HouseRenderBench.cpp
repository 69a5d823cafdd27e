// A rendered frame of the living room at 1280 x 720 with the sun's shadows, on llvmpipe. The
// rasteriser's threads come from LP_NUM_THREADS as the run sets it (unset: Mesa's default),
// so run it once with LP_NUM_THREADS=1 and once without. The CPU column is the game thread's
// own time (the renderer and Mesa's front end; the rasteriser runs on its own threads);
// draw_wall_ms is the wall time spent inside Draw, which includes Mesa's waits between passes.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>

#include "app/platform/Window.h"
#include "app/render/GlRenderer.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr int kW = 1280, kH = 720;

void BM_HouseLivingRoomFrame(benchmark::State& state) {
  static app::Window* window = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return static_cast<app::Window*>(nullptr);
    return app::Window::Open({"house", kW, kH, false, false, 0, true}, error).release();
  }();
  if (!window) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
  world.GetSystem<engine::RenderSystem>().SetScreenSize(kW, kH);
  world.GetSystem<engine::SceneManager>().LoadScene("House");
  world.RunFrame(1.0 / 60);
  world.RunFrame(1.0 / 60);
  // The walk-through camera, still, from the living room's south-east corner.
  for (const char* name : {"FlyCam", "HUD"}) world.Find(name)->SetActive(false);
  engine::Transform& camera = world.Find("Main Camera")->GetTransform();
  camera.SetPosition({-0.6f, 1.75f, -4.5f});
  camera.SetForward(engine::Vec3{-5.0f, 0.5f, -1.4f} - camera.Position());
  app::GlRenderer renderer(world, SKEETER_SHADER_DIR);
  double drawSeconds = 0;
  for (auto _ : state) {
    world.RunFrame(1.0 / 60);
    auto start = std::chrono::steady_clock::now();
    renderer.Draw(kW, kH);
    drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    glFinish();  // the frame is only done when the rasteriser is
  }
  state.counters["draw_wall_ms"] =
      benchmark::Counter(drawSeconds * 1e3 / static_cast<double>(state.iterations()));
  const char* threads = getenv("LP_NUM_THREADS");
  state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "default"));
}
BENCHMARK(BM_HouseLivingRoomFrame)->Unit(benchmark::kMillisecond);

}  // namespace

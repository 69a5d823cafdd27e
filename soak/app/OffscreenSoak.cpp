// Draws the demo scene for many frames in a hidden window and checks that resident memory
// stays flat: under the offscreen driver a swap waits for nothing, so only the window's own
// frame pacing keeps the rasteriser's queue (and its memory) bounded.
// Usage: skeeter_offscreen_soak [frames] [width height]; exit 0 when memory held.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/DemoScene.h"
#include "app/platform/Window.h"
#include "app/render/GlRenderer.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr int kBaselineFrame = 100;
constexpr double kAllowedGrowth = 0.20;

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int Run(int frames, int width, int height) {
  std::string error;
  // Kept to the end of the process: tearing the context down unloads parts of Mesa, whose
  // own leaks a sanitized build would then report without names to suppress them by.
  static app::Window* window =
      app::Window::Open({"soak", width, height, false, false, 0, true}, error).release();
  if (!window) {
    std::fprintf(stderr, "soak: %s\n", error.c_str());
    return 2;
  }
  double baseline = 0, peak = 0;
  {
    engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
    world.GetSystem<engine::RenderSystem>().SetScreenSize(width, height);
    app::BuildDemoScene(world);
    app::GlRenderer renderer(world, SKEETER_SHADER_DIR);
    for (int frame = 1; frame <= frames; ++frame) {
      world.RunFrame(1.0 / 60);
      renderer.Draw(width, height);
      window->Present();
      double now = ResidentMegabytes();
      if (frame == kBaselineFrame) baseline = now;
      if (frame >= kBaselineFrame && now > peak) peak = now;
    }
  }
  std::printf("soak: %d frames at %dx%d, resident %.1f MB at frame %d, peak %.1f MB after\n",
              frames, width, height, baseline, kBaselineFrame, peak);
  if (frames < kBaselineFrame) return 0;
  if (peak > baseline * (1.0 + kAllowedGrowth)) {
    std::printf("soak: FAIL, resident memory grew by more than %.0f%%\n", kAllowedGrowth * 100);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
  int width = argc > 3 ? std::atoi(argv[2]) : 1280;
  int height = argc > 3 ? std::atoi(argv[3]) : 720;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "soak: %s\n", SDL_GetError());
    return 2;
  }
  return Run(frames, width, height);
}

// The kit test room lit with a shadowed key light and three humans walking in it, drawn at
// 1280 x 720 on llvmpipe: the whole frame (world update, shadow pass, scene, UI, finished by
// the rasteriser), the renderer's own CPU work alone (draw lists, culling, the shadow fit,
// joint palettes; no GL call) and the submission of the GL calls without waiting for the
// rasteriser. Mesa reads LP_NUM_THREADS when its first context opens: run these on their own,
// once with LP_NUM_THREADS=1 and once without (all cores).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/GameSession.h"
#include "app/platform/Window.h"
#include "app/render/GlRenderer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerBuilder.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/model/Model.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr int kW = 1280, kH = 720;

app::Window* LitBenchWindow(std::string& error) {
  static app::Window* window = [&error]() -> app::Window* {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    return app::Window::Open({"lit bench", kW, kH, false, false, 0, true}, error).release();
  }();
  return window;
}

constexpr const char* kHuman = "models/Human.glb";

// Walks (or plays its first clip), each human at its own point of the cycle.
void Animate(engine::GameObject& human, const engine::Model& model, float offset) {
  std::shared_ptr<engine::AnimationClip> clip;
  for (const auto& c : model.Clips()) {
    if (!clip || c->AssetPath().ends_with("#Walk")) clip = c;
  }
  if (!clip) return;
  auto controller =
      engine::AnimatorControllerBuilder("bench walk").Layer("Base").State("Walk", clip).Build();
  auto* animator = human.AddComponent<engine::Animator>();
  animator->SetController(controller);
  animator->Play("Walk", 0, offset);
}

struct LitRoom {
  app::AppOptions options;
  std::unique_ptr<app::GameSession> session;
  std::unique_ptr<app::GlRenderer> renderer;

  explicit LitRoom(app::RenderQuality quality) {
    options.dataDir = (std::filesystem::temp_directory_path() / "skeeter-lit-bench").string();
    options.scene = "scenes/KitTest.json";
    session = std::make_unique<app::GameSession>(options);
    engine::World& world = session->World();
    world.GetSystem<engine::RenderSystem>().SetScreenSize(kW, kH);
    session->LoadContent(options, false);
    world.RunFrame(1.0 / 60);  // the scene switch happens at the frame's end
    AddHumans(world);
    renderer = std::make_unique<app::GlRenderer>(world, SKEETER_SHADER_DIR);
    renderer->SetQuality(quality);
    for (int i = 0; i < 30; ++i) Frame();  // the follow camera settles, GPU copies are made
  }

  void AddHumans(engine::World& world) {
    auto model = world.GetSystem<engine::AssetDatabase>().Load<engine::Model>(kHuman);
    if (!model) return;
    const engine::Vec3 spots[] = {{-0.8f, 0, 2.2f}, {0.9f, 0, 2.8f}, {0.1f, 0, 4}};
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* human = engine::Instantiate(*model.Get());
      human->GetTransform().SetPosition(spots[i]);
      human->GetTransform().SetEulerAngles({0, 140.0f + 40.0f * static_cast<float>(i), 0});
      Animate(*human, *model.Get(), 0.3f * static_cast<float>(i));
    }
  }

  void Frame() {
    session->World().RunFrame(1.0 / 60);
    renderer->Draw(kW, kH);
    glFinish();
  }
};

bool NeedWindow(benchmark::State& state) {
  std::string error;
  if (LitBenchWindow(error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

app::RenderQuality QualityOf(const benchmark::State& state) {
  return state.range(0) ? app::RenderQuality::High : app::RenderQuality::Low;
}

void BM_LitKitRoom3Humans_Frame(benchmark::State& state) {
  if (!NeedWindow(state)) return;
  LitRoom room(QualityOf(state));
  for (auto _ : state) room.Frame();
  state.counters["casters"] = static_cast<double>(room.renderer->LastPlan().Casters().size());
}
BENCHMARK(BM_LitKitRoom3Humans_Frame)
    ->ArgName("shadows")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

void BM_LitKitRoom3Humans_RendererPlan(benchmark::State& state) {
  if (!NeedWindow(state)) return;
  LitRoom room(app::RenderQuality::High);
  for (auto _ : state) room.renderer->Plan();
  const app::FramePlanner& plan = room.renderer->LastPlan();
  state.counters["drawn"] = static_cast<double>(plan.Passes()[0].queue.Entries().size());
  state.counters["palettes"] = static_cast<double>(plan.Palettes().size());
}
BENCHMARK(BM_LitKitRoom3Humans_RendererPlan)->Unit(benchmark::kMicrosecond);

void BM_LitKitRoom3Humans_Submit(benchmark::State& state) {
  if (!NeedWindow(state)) return;
  LitRoom room(app::RenderQuality::High);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    room.renderer->Draw(kW, kH);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    glFinish();  // the rasteriser's share stays out of the figure
  }
}
BENCHMARK(BM_LitKitRoom3Humans_Submit)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

/*
 * Times a heads-up display of 200 elements with 500 running tweens, as a whole frame and in
 * separate parts. HudScene builds the canvas, panels, elements and tweens, then runs one frame, so
 * every benchmark starts from a UI that has been through a frame. The whole-frame benchmark drives
 * the world, while the others call the tween or UI system directly and leave out the rest of the
 * frame. Each benchmark builds its own scene before its timing loop.
 */
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// A HUD-sized UI: 20 panels of 10 elements (images, some filled, some buttons, some texts),
// and 500 endless tweens on them (pulses, fades, fills, moves, value counters).
struct HudScene {
  World world{WorldOptions{.echoLogToStderr = false}};
  std::vector<Image*> images;
  std::vector<GameObject*> elements;

  HudScene() {
    world.GetSystem<RenderSystem>().SetScreenSize(1920, 1080);
    GameObject* root = world.CreateObject("canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1080, 1920};
    for (int p = 0; p < 20; ++p) {
      GameObject* panel = world.CreateObject("panel", &root->GetTransform());
      auto* rect = panel->AddComponent<RectTransform>();
      // Each panel is a full-height strip a twentieth of the canvas wide: panel 3 spans 0.15 to
      // 0.20. With a zero sizeDelta the anchors alone set its size.
      rect->anchorMin = {0.05f * p, 0};
      rect->anchorMax = {0.05f * p + 0.05f, 1};
      rect->sizeDelta = {0, 0};
      if (p % 4 == 0) panel->AddComponent<CanvasGroup>()->alpha = 0.8f;
      for (int k = 0; k < 10; ++k) {
        GameObject* e = world.CreateObject("element", &panel->GetTransform());
        auto* r = e->AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = {0.5f, 0.1f * k};
        r->sizeDelta = {40, 40};
        elements.push_back(e);
        // The last element of each panel is a text and skips the image code, so there are 200
        // elements but only 180 images.
        if (k == 9) {
          auto* text = e->AddComponent<Text>();
          text->text = "37 / 50";
          continue;
        }
        Image* image = e->AddComponent<Image>();
        // Elements 0, 3 and 6 are filled and 0, 4 and 8 are buttons, so element 0 is both.
        if (k % 3 == 0) image->type = ImageType::Filled;
        if (k % 4 == 0) e->AddComponent<Button>();
        images.push_back(image);
      }
    }
    TweenSystem& tweens = world.GetSystem<TweenSystem>();
    // Applies to the scales, fades and counters below, which name no ease of their own; the fills
    // and moves set theirs.
    tweens.defaultEase = Ease::InOutSine;
    for (int i = 0; i < 500; ++i) {
      // The lists are shorter than 500, so the indices wrap and targets are shared: tweens 0, 200
      // and 400 all scale element 0. Each of the five kinds gets 100 tweens.
      GameObject* e = elements[i % elements.size()];
      Image* image = images[i % images.size()];
      switch (i % 5) {
        case 0:
          // A loop count of -1 never finishes, which keeps the number of active tweens steady
          // however many iterations run.
          DoScale(e->GetTransform(), 1.1f, 0.25f).SetLoops(-1, LoopType::Yoyo);
          break;
        case 1:
          DoFade(*image, 0.2f, 0.75f).SetLoops(-1, LoopType::Yoyo);
          break;
        case 2:
          DoFillAmount(*image, 0.1f, 2).SetLoops(-1, LoopType::Restart).SetEase(Ease::Linear);
          break;
        case 3:
          DoAnchorPos(*e->GetComponent<RectTransform>(), {10, 10}, 0.5f)
              .SetLoops(-1, LoopType::Yoyo)
              .SetEase(Ease::OutBack);
          break;
        default:
          // The image pointer is captured by value because the local variable is gone when the
          // tween runs. A counter value of 37 sets red to 0.37.
          DoInt(world, 0, 100, 1, [image](int v) { image->color.r = v / 100.0f; })
              .SetLoops(-1, LoopType::Restart)
              .SetUpdate(true);
      }
    }
    world.RunFrame(1.0 / 60);
  }
};

// One whole frame: the tweens advance and the UI lays out its draw list.
void BM_Hud500Tweens200Elements(benchmark::State& state) {
  HudScene scene;
  for (auto _ : state) scene.world.RunFrame(1.0 / 60);
  state.counters["tweens"] = scene.world.GetSystem<TweenSystem>().ActiveCount();
  state.counters["drawn"] =
      static_cast<double>(scene.world.GetSystem<UiSystem>().DrawList().size());
}
BENCHMARK(BM_Hud500Tweens200Elements)->Unit(benchmark::kMicrosecond);

void BM_Tweens500Update(benchmark::State& state) {
  HudScene scene;
  TweenSystem& tweens = scene.world.GetSystem<TweenSystem>();
  for (auto _ : state) tweens.Update();
}
BENCHMARK(BM_Tweens500Update)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList200Elements(benchmark::State& state) {
  HudScene scene;
  UiSystem& ui = scene.world.GetSystem<UiSystem>();
  // No tween advances between iterations, so the same UI state is built each time.
  for (auto _ : state) ui.BuildDrawList();
}
BENCHMARK(BM_UiDrawList200Elements)->Unit(benchmark::kMicrosecond);

void BM_UiPointerTap200Elements(benchmark::State& state) {
  HudScene scene;
  UiSystem& ui = scene.world.GetSystem<UiSystem>();
  for (auto _ : state) {
    // Press and release come in pairs at one point, so no press is left open for the next
    // iteration.
    ui.PointerDown(0, {500, 500});
    ui.PointerUp(0, {500, 500});
  }
}
BENCHMARK(BM_UiPointerTap200Elements)->Unit(benchmark::kMicrosecond);

}  // namespace

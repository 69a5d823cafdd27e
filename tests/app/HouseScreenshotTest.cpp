#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "OffscreenGl.h"
#include "app/render/GlRenderer.h"
#include "app/render/Screenshot.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/LogCapture.h"

namespace {

constexpr int kW = 1280, kH = 720;

// Five fixed views of the house, each from a room's doorway side into the room.
struct Shot {
  const char* name;
  engine::Vec3 eye;
  engine::Vec3 target;
};
constexpr Shot kShots[] = {
    {"Living", {-0.6f, 1.75f, -4.5f}, {-5.0f, 0.5f, -1.4f}},
    {"Kitchen", {6.6f, 1.8f, -0.8f}, {2.4f, 0.5f, -4.3f}},
    {"Parents", {-2.4f, 1.85f, 1.75f}, {-5.2f, 0.5f, 4.1f}},
    {"Child", {2.5f, 1.8f, 1.8f}, {5.6f, 0.0f, 3.6f}},
    {"Bathroom", {1.6f, 2.0f, 3.7f}, {-1.4f, 0.3f, 2.3f}},
};

// Luminance statistics of a picture.
struct Tones {
  double mean = 0, spread = 0, dark = 0;  // dark: share of nearly black pixels
};
Tones Measure(const app::Snapshot& s) {
  double sum = 0, sum2 = 0;
  int dark = 0, n = s.width * s.height;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const uint8_t* p = s.At(x, y);
      double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
      sum += l;
      sum2 += l * l;
      dark += l < 20;
    }
  }
  Tones t;
  t.mean = sum / n;
  t.spread = std::sqrt(std::max(0.0, sum2 / n - t.mean * t.mean));
  t.dark = static_cast<double>(dark) / n;
  return t;
}

// The house scene drawn from each fixed camera into build/.../house-shots/<Room>.png: every
// room reads as lit (not black, not washed out, with light and shade across it).
TEST(HouseScreenshots, EveryRoomIsLitFromItsFixedCamera) {
  OffscreenGl& gl = OffscreenGl::Shared(kW, kH);
  SKIP_WITHOUT_GL(gl);
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log(world.GetLog());
  world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
  world.GetSystem<engine::RenderSystem>().SetScreenSize(kW, kH);
  world.GetSystem<engine::SceneManager>().LoadScene("House");
  world.RunFrame(1.0 / 60);
  world.RunFrame(1.0 / 60);
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 0) << log.lines.front().text;
  // Only the fixed camera draws: the walk-through's own camera, rig and sticks step aside.
  for (const char* name : {"Main Camera", "FlyCam", "HUD", "Mosquito"}) {
    world.Find(name)->SetActive(false);
  }
  engine::GameObject* view = world.CreateObject("ShotCamera");
  view->SetTag("MainCamera");
  auto* camera = view->AddComponent<engine::Camera>();
  camera->fieldOfView = 64;
  camera->nearClipPlane = 0.05f;
  camera->farClipPlane = 40;
  camera->backgroundColor = {0.72f, 0.84f, 0.95f, 1};

  std::filesystem::path dir = std::filesystem::path(SKEETER_TEST_BINARY_DIR) / "house-shots";
  std::filesystem::create_directories(dir);
  app::GlRenderer renderer(world, SKEETER_SHADER_DIR);
  for (const Shot& shot : kShots) {
    SCOPED_TRACE(shot.name);
    view->GetTransform().SetPosition(shot.eye);
    view->GetTransform().SetForward(shot.target - shot.eye);
    world.RunFrame(1.0 / 60);
    renderer.Draw(kW, kH);
    app::Snapshot s = app::Screenshot::Read(kW, kH);
    std::string error;
    EXPECT_TRUE(
        app::Screenshot::WritePng(s, (dir / (std::string(shot.name) + ".png")).string(), error))
        << error;
    Tones t = Measure(s);
    EXPECT_GT(t.mean, 70) << "too dark";
    EXPECT_LT(t.mean, 215) << "washed out";
    EXPECT_GT(t.spread, 12) << "flat: no light and shade";
    EXPECT_LT(t.dark, 0.05) << "black patches";
  }
}

}  // namespace

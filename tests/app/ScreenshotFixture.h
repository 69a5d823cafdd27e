#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenGl.h"
#include "app/input/InputBindings.h"
#include "app/render/GlRenderer.h"
#include "app/render/Screenshot.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ControlBindings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "game/core/PreferenceManager.h"
#include "support/LogCapture.h"

// What the screenshot tests share: the two sizes a picture is taken at, mean colours of parts
// of a picture and the colours they look for, and a fixture with a world drawn offscreen.
namespace screenshot_test {

struct Size {
  int w, h;
};
// The reference size and half of it.
constexpr Size kSizes[] = {{1280, 720}, {640, 360}};

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// Mean colour of the pixels in the half-open box [x0, x1) x [y0, y1) of the picture.
inline Rgb MeanOfPixels(const app::Snapshot& s, int x0, int y0, int x1, int y1) {
  Rgb m;
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, s.height); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, s.width); ++x) {
      const uint8_t* p = s.At(x, y);
      m.r += p[0];
      m.g += p[1];
      m.b += p[2];
      ++n;
    }
  }
  if (n > 0) m = {m.r / n, m.g / n, m.b / n};
  return m;
}

// Mean colour of a box given in fractions of the picture (x0, y0 from the top-left).
inline Rgb MeanIn(const app::Snapshot& s, double x0, double y0, double x1, double y1) {
  return MeanOfPixels(s, static_cast<int>(x0 * s.width), static_cast<int>(y0 * s.height),
                      static_cast<int>(x1 * s.width), static_cast<int>(y1 * s.height));
}

// Mean colour of the pixels within `radius` of a screen point (pixels from the bottom-left).
inline Rgb MeanAround(const app::Snapshot& s, engine::Vec3 at, int radius) {
  const int cx = static_cast<int>(at.x), cy = s.height - 1 - static_cast<int>(at.y);
  return MeanOfPixels(s, cx - radius, cy - radius, cx + radius + 1, cy + radius + 1);
}

inline bool Cream(Rgb c) {
  return c.r > 215 && c.g > 200 && c.b > 175;
}
inline bool Green(Rgb c) {
  return c.g > 140 && c.g > 1.3 * c.r && c.g > 1.3 * c.b;
}
inline bool Reddish(Rgb c) {
  return c.r > 120 && c.r > 1.6 * c.g && c.r > 1.6 * c.b;
}

// A world with the game's assets, an in-memory preference store and a log capture, drawn on
// the shared offscreen context. SetUp skips when there is no OpenGL; a test's own SetUp
// calls it first and returns when IsSkipped(), then StartDrawing once its scene is set.
class ScreenshotFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    gl = &OffscreenGl::Shared(1280, 720);
    if (!gl->window) GTEST_SKIP() << "no OpenGL context: " << gl->error;
    game::PreferenceManager::UseStore(&store);
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    auto& assets = world.GetSystem<engine::RenderSystem>().Assets();
    assets.SetRoot(SKEETER_ASSETS_DIR);
    assets.SetDefaultFontPath(SKEETER_DEFAULT_FONT);
    world.GetSystem<engine::RenderSystem>().SetScreenSize(1280, 720);
    // As the app does, so the HUD's key labels show the default keys.
    app::InputBindings::Defaults().Publish(world.GetSystem<engine::ControlBindings>());
  }
  void TearDown() override { game::PreferenceManager::UseStore(nullptr); }

  // The renderer, and the folder under the test binaries the pictures go to.
  void StartDrawing(const std::string& folder) {
    renderer = std::make_unique<app::GlRenderer>(world, SKEETER_SHADER_DIR);
    dir = std::filesystem::path(SKEETER_TEST_BINARY_DIR) / folder;
    std::filesystem::create_directories(dir);
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) world.RunFrame(1.0 / 60);
  }

  // The mosquito's level without its intro, 3 s in (the level starts, the joystick grows in,
  // the mosquito takes off), then drawing into `folder`.
  void StartInMosquitoLevel(const std::string& folder) {
    game::PreferenceManager::SetIsFirstTimeLevelPlaying(false);
    world.GetSystem<engine::SceneManager>().LoadScene("MosquitoLevel");
    Run(3);
    StartDrawing(folder);
  }

  app::Snapshot Draw(Size size) {
    world.GetSystem<engine::RenderSystem>().SetScreenSize(size.w, size.h);
    world.RunFrame(1.0 / 60);
    renderer->Draw(size.w, size.h);
    return app::Screenshot::Read(size.w, size.h);
  }

  // Both sizes drawn and saved as <what>-<w>x<h>.png; returns them in kSizes' order.
  std::vector<app::Snapshot> Shoot(const std::string& what) {
    std::vector<app::Snapshot> out;
    for (Size size : kSizes) {
      app::Snapshot s = Draw(size);
      std::string error;
      std::string file = what + "-" + std::to_string(size.w) + "x" + std::to_string(size.h);
      EXPECT_TRUE(app::Screenshot::WritePng(s, (dir / (file + ".png")).string(), error)) << error;
      out.push_back(s);
    }
    world.GetSystem<engine::RenderSystem>().SetScreenSize(1280, 720);
    return out;
  }

  OffscreenGl* gl = nullptr;
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
  testing_support::LogCapture log{world.GetLog()};
  std::unique_ptr<app::GlRenderer> renderer;
  std::filesystem::path dir;
};

}  // namespace screenshot_test

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "OffscreenGl.h"
#include "app/render/GlRenderer.h"
#include "app/render/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "game/core/PreferenceManager.h"
#include "game/ui/menu/MainMenuHandler.h"
#include "support/LogCapture.h"

namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {640, 360}};

struct Rgb {
  double r = 0, g = 0, b = 0;
};
// Mean colour of a box given in fractions of the picture (x0, y0 from the top-left).
Rgb MeanIn(const app::Snapshot& s, double x0, double y0, double x1, double y1) {
  Rgb m;
  int n = 0;
  for (int y = static_cast<int>(y0 * s.height); y < static_cast<int>(y1 * s.height); ++y) {
    for (int x = static_cast<int>(x0 * s.width); x < static_cast<int>(x1 * s.width); ++x) {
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
bool Green(Rgb c) {
  return c.g > 140 && c.g > 1.3 * c.r && c.g > 1.3 * c.b;
}
bool Cream(Rgb c) {
  return c.r > 215 && c.g > 200 && c.b > 175;
}

// The main menu as a player sees it, and with its settings open, at the reference size and
// at half of it. Pictures go to build/.../menu-shots/<what>-<w>x<h>.png.
class MenuShots : public ::testing::Test {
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
    world.GetSystem<engine::SceneManager>().LoadScene("MainMenu");
    Run(1.5);  // the mosquito flies off towards its first waypoint, the camera after it
    renderer = std::make_unique<app::GlRenderer>(world, SKEETER_SHADER_DIR);
    dir = std::filesystem::path(SKEETER_TEST_BINARY_DIR) / "menu-shots";
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { game::PreferenceManager::UseStore(nullptr); }

  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) world.RunFrame(1.0 / 60);
  }
  app::Snapshot Draw(Size size) {
    world.GetSystem<engine::RenderSystem>().SetScreenSize(size.w, size.h);
    world.RunFrame(1.0 / 60);
    renderer->Draw(size.w, size.h);
    return app::Screenshot::Read(size.w, size.h);
  }
  // Both sizes drawn and saved; returns them.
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

TEST_F(MenuShots, TheMenuAndItsSettingsAtBothSizes) {
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
  for (const app::Snapshot& s : Shoot("menu")) {
    // The play button sits green at the bottom centre, the level badge cream at the top left.
    EXPECT_TRUE(Green(MeanIn(s, 0.47, 0.76, 0.53, 0.80))) << s.width;
    EXPECT_TRUE(Cream(MeanIn(s, 0.06, 0.06, 0.09, 0.08))) << s.width;
  }
  engine::Transform* panel = world.Find("MenuCanvas")->GetTransform().Find("SettingsPanel");
  ASSERT_NE(panel, nullptr);
  panel->GetGameObject().SetActive(true);
  Run(0.2);
  for (const app::Snapshot& s : Shoot("menu-settings")) {
    // The card covers the middle; the play button below it is dimmed.
    EXPECT_TRUE(Cream(MeanIn(s, 0.30, 0.28, 0.34, 0.32))) << s.width;
    EXPECT_FALSE(Green(MeanIn(s, 0.47, 0.76, 0.53, 0.80))) << s.width;
  }
  // With no opener the privacy policy's address shows in a toast.
  auto* menu = world.Find("MainMenu")->GetComponent<game::MainMenuHandler>();
  menu->opener.command = {"skeeter-no-such-url-opener"};
  menu->PrivacyPolicyBtnClick();
  Run(0.2);
  Shoot("menu-privacy");
  EXPECT_TRUE(log.Contains("No URL opener 'skeeter-no-such-url-opener'"));
}

}  // namespace

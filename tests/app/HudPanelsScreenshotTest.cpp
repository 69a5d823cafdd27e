#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "OffscreenGl.h"
#include "app/render/GlRenderer.h"
#include "app/render/Screenshot.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/mosquito/BloodSuckingPoint.h"
#include "game/mosquito/MosquitoInputController.h"
#include "game/ui/hud/MosquitoUIController.h"
#include "game/ui/panels/UiManager.h"
#include "support/LogCapture.h"

namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {640, 360}};

// Mean colour of a box given in fractions of the picture (x0, y0 from the top-left).
struct Rgb {
  double r = 0, g = 0, b = 0;
};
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

// The mosquito's level as a player sees it: the HUD in flight and while sucking, then each
// result panel and the pause panel, at the reference size and at half of it. Pictures go
// to build/.../hud-shots/<what>-<w>x<h>.png.
class HudShots : public ::testing::Test {
 protected:
  void SetUp() override {
    gl = &OffscreenGl::Shared(1280, 720);
    if (!gl->window) GTEST_SKIP() << "no OpenGL context: " << gl->error;
    game::PreferenceManager::UseStore(&store);
    game::PreferenceManager::SetIsFirstTimeLevelPlaying(false);  // no intro
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    auto& assets = world.GetSystem<engine::RenderSystem>().Assets();
    assets.SetRoot(SKEETER_ASSETS_DIR);
    assets.SetDefaultFontPath(SKEETER_DEFAULT_FONT);
    world.GetSystem<engine::RenderSystem>().SetScreenSize(1280, 720);
    world.GetSystem<engine::SceneManager>().LoadScene("MosquitoLevel");
    Run(3);  // the level starts, the joystick grows in, the mosquito takes off
    renderer = std::make_unique<app::GlRenderer>(world, SKEETER_SHADER_DIR);
    dir = std::filesystem::path(SKEETER_TEST_BINARY_DIR) / "hud-shots";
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

  // Both sizes drawn and saved; returns the reference-size picture.
  app::Snapshot Shoot(const std::string& what) {
    app::Snapshot first;
    for (Size size : kSizes) {
      app::Snapshot s = Draw(size);
      std::string error;
      std::string file = what + "-" + std::to_string(size.w) + "x" + std::to_string(size.h);
      EXPECT_TRUE(app::Screenshot::WritePng(s, (dir / (file + ".png")).string(), error)) << error;
      if (first.width == 0) first = s;
    }
    world.GetSystem<engine::RenderSystem>().SetScreenSize(1280, 720);
    return first;
  }

  // Ready for the next panel: the level in play again with no panel up.
  void Reset(engine::GameObject* panel) {
    panel->SetActive(false);
    if (auto* game = game::GameManager::Instance.Get()) game->IsLvlCompleteOrFail = false;
    world.GetTime().SetTimeScale(1);
  }

  OffscreenGl* gl = nullptr;
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
  testing_support::LogCapture log{world.GetLog()};
  std::unique_ptr<app::GlRenderer> renderer;
  std::filesystem::path dir;
};

bool Reddish(Rgb c) {
  return c.r > 120 && c.r > 1.6 * c.g && c.r > 1.6 * c.b;
}
bool Cream(Rgb c) {
  return c.r > 215 && c.g > 200 && c.b > 175;
}

TEST_F(HudShots, TheHudInFlightAndWhileSuckingAndEveryPanel) {
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 0) << log.lines.front().text;
  game::UiManager* ui = game::UiManager::instance.Get();
  game::MosquitoUIController* hud = world.FindObjectsOfType<game::MosquitoUIController>().at(0);
  ASSERT_TRUE(ui);

  app::Snapshot flight = Shoot("hud-flight");
  // The blood bar's trough sits top centre, dark, with nothing drunk yet.
  Rgb trough = MeanIn(flight, 0.46, 0.045, 0.56, 0.08);
  EXPECT_LT(trough.r + trough.g + trough.b, 3 * 110.0);
  EXPECT_FALSE(Reddish(trough));

  auto points = world.FindObjectsOfType<game::BloodSuckingPoint>(true);
  ASSERT_FALSE(points.empty());
  game::GameEventHandler::Instance->BloodSuckingPointReached(points[0],
                                                             points[0]->HumanTransform.Get());
  Run(0.8);
  auto* input = world.FindObjectsOfType<game::MosquitoInputController>().at(0);
  input->OnBloodSuckButtonDown();
  hud->ShowDangerIncomingImages(3, {});
  Run(1.4);
  app::Snapshot sucking = Shoot("hud-sucking");
  // Blood has come into the bar, and the danger warning reddens the screen's edges: the
  // same frame without it is less red there.
  EXPECT_TRUE(Reddish(MeanIn(sucking, 0.36, 0.045, 0.40, 0.08)));
  hud->DangerIncoming->SetActive(false);
  app::Snapshot calm = Draw(kSizes[0]);
  Rgb edge = MeanIn(sucking, 0.0, 0.3, 0.03, 0.7), calmEdge = MeanIn(calm, 0.0, 0.3, 0.03, 0.7);
  EXPECT_GT((edge.r - edge.g) - (calmEdge.r - calmEdge.g), 20);
  input->OnBloodSuckButtonUp();
  hud->DisableDangerIncomingImages();

  ui->LevelComplete();
  Run(5);
  app::Snapshot complete = Shoot("panel-complete");
  EXPECT_TRUE(Cream(MeanIn(complete, 0.258, 0.45, 0.281, 0.55)));
  EXPECT_EQ(ui->WinCoinsText->text, "100");
  Reset(ui->CompletePanel.Get());

  ui->LevelFail(0.1f);
  Run(1);
  app::Snapshot fail = Shoot("panel-fail");
  EXPECT_TRUE(ui->FailPanel->ActiveSelf());
  EXPECT_TRUE(Cream(MeanIn(fail, 0.305, 0.45, 0.328, 0.55)));
  Reset(ui->FailPanel.Get());

  game::GameEventHandler::Instance->TimerEnded();
  Run(0.5);
  app::Snapshot timeout = Shoot("panel-timeout");
  EXPECT_TRUE(ui->TimeOutPanel->ActiveSelf());
  EXPECT_TRUE(Cream(MeanIn(timeout, 0.305, 0.45, 0.328, 0.55)));
  Reset(ui->TimeOutPanel.Get());

  ui->OpenPausePanel(true);
  Run(0.5);
  app::Snapshot pause = Shoot("panel-pause");
  EXPECT_TRUE(Cream(MeanIn(pause, 0.32, 0.45, 0.344, 0.55)));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace

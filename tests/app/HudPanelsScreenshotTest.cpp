#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScreenshotFixture.h"
#include "app/render/GlRenderer.h"
#include "app/render/Screenshot.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/RectTransform.h"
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

using namespace screenshot_test;

// The mosquito's level as a player sees it: the HUD in flight and while sucking, then each
// result panel and the pause panel (with the keys' halo on its main button), at the
// reference size and at half of it. Pictures go
// to build/.../hud-shots/<what>-<w>x<h>.png.
class HudShots : public ScreenshotFixture {
 protected:
  void SetUp() override {
    ScreenshotFixture::SetUp();
    if (IsSkipped()) return;
    StartInMosquitoLevel("hud-shots");
  }

  // Both sizes drawn and saved; returns the reference-size picture.
  app::Snapshot ShootFirst(const std::string& what) { return Shoot(what).front(); }

  // How much more golden the band just above the panel's focused button is with the keys'
  // halo drawn than without it (the group switched off for a second picture).
  double HaloGain(engine::GameObject* panel, const app::Snapshot& lit) {
    auto* group = panel->GetComponent<engine::FocusGroup>();
    engine::Button* focused = group ? group->Focused() : nullptr;
    if (!focused) return 0;
    engine::Rect r = focused->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    auto golden = [&](const app::Snapshot& s) {
      int top = s.height - static_cast<int>(r.Max().y);
      Rgb c = MeanOfPixels(s, static_cast<int>(r.min.x) + 30, top - 5,
                           static_cast<int>(r.Max().x) - 30, top - 1);
      return c.r + c.g - 2 * c.b;
    };
    group->SetEnabled(false);
    double plain = golden(Draw(kSizes[0]));
    group->SetEnabled(true);
    Draw(kSizes[0]);
    return golden(lit) - plain;
  }

  // Ready for the next panel: the level in play again with no panel up.
  void Reset(engine::GameObject* panel) {
    panel->SetActive(false);
    if (auto* game = game::GameManager::Instance.Get()) game->IsLvlCompleteOrFail = false;
    world.GetTime().SetTimeScale(1);
  }
};

TEST_F(HudShots, TheHudInFlightAndWhileSuckingAndEveryPanel) {
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 0) << log.lines.front().text;
  game::UiManager* ui = game::UiManager::instance.Get();
  game::MosquitoUIController* hud = world.FindObjectsOfType<game::MosquitoUIController>().at(0);
  ASSERT_TRUE(ui);

  app::Snapshot flight = ShootFirst("hud-flight");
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
  app::Snapshot sucking = ShootFirst("hud-sucking");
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
  app::Snapshot complete = ShootFirst("panel-complete");
  EXPECT_TRUE(Cream(MeanIn(complete, 0.258, 0.45, 0.281, 0.55)));
  EXPECT_EQ(ui->WinCoinsText->text, "100");
  EXPECT_GT(HaloGain(ui->CompletePanel.Get(), complete), 50) << "no halo over Next";
  Reset(ui->CompletePanel.Get());

  ui->LevelFail(0.1f);
  Run(1);
  app::Snapshot fail = ShootFirst("panel-fail");
  EXPECT_TRUE(ui->FailPanel->ActiveSelf());
  EXPECT_TRUE(Cream(MeanIn(fail, 0.305, 0.45, 0.328, 0.55)));
  Reset(ui->FailPanel.Get());

  game::GameEventHandler::Instance->TimerEnded();
  Run(0.5);
  app::Snapshot timeout = ShootFirst("panel-timeout");
  EXPECT_TRUE(ui->TimeOutPanel->ActiveSelf());
  EXPECT_TRUE(Cream(MeanIn(timeout, 0.305, 0.45, 0.328, 0.55)));
  Reset(ui->TimeOutPanel.Get());

  ui->OpenPausePanel(true);
  Run(0.5);
  app::Snapshot pause = ShootFirst("panel-pause");
  EXPECT_TRUE(Cream(MeanIn(pause, 0.32, 0.45, 0.344, 0.55)));
  EXPECT_GT(HaloGain(ui->PausePanel.Get(), pause), 50) << "no halo over Resume";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace

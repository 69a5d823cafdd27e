#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScreenshotFixture.h"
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

using namespace screenshot_test;

// The main menu as a player sees it, and with its settings open, at the reference size and
// at half of it. Pictures go to build/.../menu-shots/<what>-<w>x<h>.png.
class MenuShots : public ScreenshotFixture {
 protected:
  void SetUp() override {
    ScreenshotFixture::SetUp();
    if (IsSkipped()) return;
    world.GetSystem<engine::SceneManager>().LoadScene("MainMenu");
    Run(1.5);  // the mosquito flies off towards its first waypoint, the camera after it
    StartDrawing("menu-shots");
  }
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

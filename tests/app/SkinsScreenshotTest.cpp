#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScreenshotFixture.h"
#include "app/render/GlRenderer.h"
#include "app/render/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "game/core/PreferenceManager.h"
#include "game/ui/skins/SkinsHandler.h"
#include "game/ui/skins/SkinsPanel.h"
#include "support/LogCapture.h"

namespace {

using namespace screenshot_test;

// The six skins side by side on the dummy mosquito (the one the close-up camera shows), each
// dressed by its own handler, close enough to see the textures, hats and stripes. The picture
// goes to build/.../skins-shots/lineup.png.
class SkinsShots : public ScreenshotFixture {
 protected:
  void SetUp() override {
    ScreenshotFixture::SetUp();
    if (IsSkipped()) return;
    StartDrawing("skins-shots");
  }
};

TEST_F(SkinsShots, EachSkinPaintsTheBodyInItsColours) {
  auto dummy = world.GetSystem<engine::AssetDatabase>().Load<engine::Template>(
      "templates/DummyMosquito.json");
  ASSERT_TRUE(dummy);
  std::vector<engine::GameObject*> lineup;
  for (int i = 0; i < 6; ++i) {
    engine::Vec3 at{(i % 3 - 1) * 0.05f, (i < 3 ? 0.03f : -0.01f), 0};
    engine::GameObject* m = engine::Instantiate(*dummy, at, engine::QuatFromEuler({0, 150, 0}));
    ASSERT_NE(m, nullptr);
    lineup.push_back(m);
  }
  auto* cameraObject = world.CreateObject("Camera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->fieldOfView = 40;
  camera->nearClipPlane = 0.01f;
  camera->backgroundColor = {0.72f, 0.84f, 0.95f, 1};
  cameraObject->GetTransform().SetPosition({0, 0.06f, -0.2f});
  cameraObject->GetTransform().LookAt(engine::Vec3{0, 0.02f, 0.0f});
  auto* sun = world.CreateObject("Sun");
  sun->AddComponent<engine::Light>()->shadows = engine::LightShadows::None;
  sun->GetTransform().SetEulerAngles({40, 20, 0});
  world.RunFrame(1.0 / 60);  // each handler dresses its model in the saved (plain) skin

  std::vector<game::SkinsHandler*> handlers;
  for (int i = 0; i < 6; ++i) {
    handlers.push_back(lineup[i]->GetComponentInChildren<game::SkinsHandler>(true));
    ASSERT_NE(handlers.back(), nullptr);
    handlers.back()->ApplySkin(i);
  }
  app::Snapshot shot = Draw(kSizes[0]);
  std::string error;
  EXPECT_TRUE(app::Screenshot::WritePng(shot, (dir / "lineup.png").string(), error)) << error;

  // The thorax of each shows its skin's main colour.
  auto thorax = [&](int i) {
    engine::Transform* t = lineup[i]->GetTransform().Find("Model/Mosquito/Thorax");
    return MeanAround(shot, camera->WorldToScreenPoint(t->Position()), 3);
  };
  Rgb crimson = thorax(0), lime = thorax(1), tiger = thorax(2), royal = thorax(5);
  EXPECT_GT(crimson.r, 1.5 * crimson.g) << "Crimson";
  EXPECT_GT(lime.g, 1.2 * lime.r) << "Lime";
  EXPECT_GT(lime.g, 1.2 * lime.b) << "Lime";
  EXPECT_GT(tiger.r, tiger.b + 60) << "Tiger";
  EXPECT_GT(royal.b, royal.g) << "Royal";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

// The panel as the menu opens it, with the third card picked, at the reference size and at
// half of it (skins-shots/panel-<w>x<h>.png): the picked card's face turns yellow.
TEST_F(SkinsShots, ThePanelWithACardPickedAtBothSizes) {
  game::PreferenceManager::SetCurrentCoins(1000);
  auto* canvasObject = world.CreateObject("MenuCanvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 1;
  world.CreateObject("Camera")->AddComponent<engine::Camera>();
  auto panelTemplate = world.GetSystem<engine::AssetDatabase>().Load<engine::Template>(
      "templates/ui/SkinsPanel.json");
  ASSERT_TRUE(panelTemplate);
  engine::GameObject* panel = engine::Instantiate(*panelTemplate, {&canvasObject->GetTransform()});
  ASSERT_NE(panel, nullptr);
  panel->SetActive(true);
  world.RunFrame(1.0 / 60);
  panel->GetComponent<game::SkinsPanel>()->OnSkinBtnClick(2);
  for (const app::Snapshot& shot : Shoot("panel")) {
    const int w = shot.width, h = shot.height;
    // The third card's face between its rim and its picture: (554, 415) at 1280x720 from
    // the bottom-left, scaled with the screen; the second card's at (364, 415).
    float k = h / 720.0f;
    Rgb face = MeanAround(shot, {554 * k, 415 * k, 0}, 1);
    EXPECT_GT(face.r, 200) << w << "x" << h;
    EXPECT_GT(face.g, 180) << w << "x" << h;
    EXPECT_LT(face.b, 170) << w << "x" << h << ": the selected face is yellow";
    Rgb other = MeanAround(shot, {364 * k, 415 * k, 0}, 1);
    EXPECT_GT(other.b, 200) << w << "x" << h << ": an unpicked card stays cream";
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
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
#include "engine/data/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "game/core/PreferenceManager.h"
#include "game/mosquito/Invisibility.h"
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

  // The skins panel on a menu canvas as the menu opens it, one frame in; null if it did not load.
  engine::GameObject* OpenPanel() {
    auto* canvasObject = world.CreateObject("MenuCanvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 1;
    world.CreateObject("Camera")->AddComponent<engine::Camera>();
    auto panelTemplate = world.GetSystem<engine::AssetDatabase>().Load<engine::Template>(
        "templates/ui/SkinsPanel.json");
    if (!panelTemplate) return nullptr;
    engine::GameObject* panel =
        engine::Instantiate(*panelTemplate, {&canvasObject->GetTransform()});
    if (!panel) return nullptr;
    panel->SetActive(true);
    world.RunFrame(1.0 / 60);
    return panel;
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
  engine::GameObject* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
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

// The cards as a player who owns two skins and wears one sees them
// (skins-shots/panel-owned-<w>x<h>.png): Crimson says "Owned", Lime "Equipped" on green where
// the price was, and Tiger keeps its lock and price.
TEST_F(SkinsShots, ThePanelShowsWhichSkinsAreOwnedAndWhichIsWorn) {
  game::PreferenceManager::SetCurrentCoins(400);
  for (const char* name : {"Crimson", "Lime"}) game::PreferenceManager::SetIsSkinPurchased(name);
  game::PreferenceManager::SetIsSkinEquipped("Lime", true);
  game::PreferenceManager::SetCurrentSkinNo(1);
  engine::GameObject* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  for (const app::Snapshot& shot : Shoot("panel-owned")) {
    const int w = shot.width, h = shot.height;
    // The top row's cards are centred at x 250, 440, 630 and y 415 at 1280x720 (from the
    // bottom-left); the price or badge strip runs 74 below, its upper part clear of the label.
    float k = h / 720.0f;
    auto strip = [&](float x) {
      return MeanAround(shot, {(x - 55) * k, (415 - 74 + 16) * k, 0}, 1);
    };
    EXPECT_TRUE(Green(strip(440))) << w << "x" << h << ": the worn card's badge";
    EXPECT_FALSE(Green(strip(250))) << w << "x" << h << ": owned, not worn";
    EXPECT_FALSE(Green(strip(630))) << w << "x" << h;
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

// The player's mosquito in its level wearing the Cowboy hat, before and while invisible, as
// the player's camera shows it (skins-shots/invisible-off-, invisible-on-<w>x<h>.png) and from
// close by along the same line (closeup-off.png, closeup-on.png): the hat goes see-through
// with the body, and comes back with it.
TEST_F(SkinsShots, TheWornHatFadesWithTheInvisibleMosquito) {
  game::PreferenceManager::SetIsFirstTimeLevelPlaying(false);  // no intro
  game::PreferenceManager::SetCurrentSkinNo(3);                // Cowboy: a hat
  world.GetSystem<engine::SceneManager>().LoadScene("MosquitoLevel");
  Run(3);
  engine::GameObject* mosquito = world.Find("Player/Mosquito");
  ASSERT_NE(mosquito, nullptr);
  auto* invisible = mosquito->GetComponent<game::Invisibility>();
  auto* handler = mosquito->GetComponentInChildren<game::SkinsHandler>(true);
  engine::GameObject* playerCamera = world.Find("Player/PlayerCamera");
  ASSERT_TRUE(invisible && handler && playerCamera);
  engine::GameObject* hat = handler->skins.at(3).skinObjects.at(0).Get();
  ASSERT_TRUE(hat && hat->ActiveInHierarchy());

  Shoot("invisible-off");
  invisible->SetEnabled(true);
  Shoot("invisible-on");
  invisible->SetEnabled(false);

  // Close by: the player's line of view, 7 cm from the mosquito, the player's camera off.
  const engine::Vec3 head = hat->GetTransform().Position();
  const engine::Vec3 away = glm::normalize(playerCamera->GetTransform().Position() - head);
  playerCamera->SetActive(false);
  auto* closeObject = world.CreateObject("CloseUp");
  auto* close = closeObject->AddComponent<engine::Camera>();
  close->nearClipPlane = 0.01f;
  close->fieldOfView = 40;
  closeObject->GetTransform().SetPosition(head + away * 0.07f);
  closeObject->GetTransform().LookAt(head);
  auto hatColour = [&](const std::string& file) {
    app::Snapshot shot = Draw(kSizes[0]);
    std::string error;
    EXPECT_TRUE(app::Screenshot::WritePng(shot, (dir / file).string(), error)) << error;
    // The crown of the hat, where the mosquito has bobbed to in this frame.
    engine::Vec3 crown = hat->GetTransform().Position() + engine::Vec3{0, 0.006f, 0};
    return MeanAround(shot, close->WorldToScreenPoint(crown), 3);
  };
  Rgb before = hatColour("closeup-off.png");
  invisible->SetEnabled(true);
  Rgb during = hatColour("closeup-on.png");
  invisible->SetEnabled(false);
  Rgb after = hatColour("closeup-back.png");
  auto apart = [](Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  auto rgb = [](Rgb c) {
    return std::to_string(int(c.r)) + "," + std::to_string(int(c.g)) + "," +
           std::to_string(int(c.b));
  };
  EXPECT_GT(apart(before, during), 60) << rgb(before) << " -> " << rgb(during) << ": see-through";
  EXPECT_LT(apart(before, after), 30) << rgb(before) << " -> " << rgb(after) << ": solid again";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

}  // namespace

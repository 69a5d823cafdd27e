/*
 * Plays the house's cut-scenes frame by frame in an offscreen GL context and checks both geometry
 * and pixels. SetUp loads the house, Place adds one cut-scene to it, and Frame advances the world
 * and counts the frames in which the wife is walled off, outside the picture or without a camera.
 * Shoot draws the current state, saves it as a PNG and returns the pixels, which Yellow and
 * MeanLuminance measure. After each scene's loop ExpectInViewThroughout requires the counters to
 * be zero.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenGl.h"
#include "app/render/GlRenderer.h"
#include "app/render/Screenshot.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/LogCapture.h"

namespace {

constexpr int kW = 1280, kH = 720;
constexpr double kFrame = 1.0 / 60;

// Share of the pixels in rows y0..y1 (fractions from the top) that are the captions' warm
// yellow.
double Yellow(const app::Snapshot& s, double y0, double y1) {
  int n = 0, yellow = 0;
  // Both bounds are truncated and the lower row is left out: 0.06 to 0.23 of 720 rows covers rows
  // 43 to 164.
  for (int y = static_cast<int>(s.height * y0); y < static_cast<int>(s.height * y1); ++y) {
    for (int x = 0; x < s.width; ++x) {
      const uint8_t* p = s.At(x, y);
      // The upper limit on green leaves out pure yellow (255, 255, 0), and white fails on both
      // green and blue. The comparison adds 0 or 1.
      yellow += p[0] > 200 && p[1] > 160 && p[1] < 235 && p[2] < 120;
      ++n;
    }
  }
  // The band must hold at least one pixel, or this divides zero by zero.
  return static_cast<double>(yellow) / n;
}

// Mean luminance of rows y0..y1 (fractions from the top).
double MeanLuminance(const app::Snapshot& s, double y0 = 0, double y1 = 1) {
  double sum = 0;
  int n = 0;
  for (int y = static_cast<int>(s.height * y0); y < static_cast<int>(s.height * y1); ++y) {
    for (int x = 0; x < s.width; ++x) {
      const uint8_t* p = s.At(x, y);
      // These are the Rec. 709 weights, which sum to 1, so the result stays on the 0..255 scale of
      // the bytes.
      sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
      ++n;
    }
  }
  return sum / n;
}

// The cut-scenes in the house as a player sees them. Every frame, the cut-scene camera that
// is on must have the wife in its picture with no wall between them; pictures go to
// build/.../cutscene-shots/<scene>-<moment>.png.
class CutsceneShots : public ::testing::Test {
 protected:
  // The order matters: the skip comes before anything that needs a GL context, the asset roots and
  // font are set before the house is loaded, and the recorder sink is in place before any object
  // exists, so no chase event is missed.
  void SetUp() override {
    gl = &OffscreenGl::Shared(kW, kH);
    if (!gl->window) GTEST_SKIP() << "no OpenGL context: " << gl->error;
    assets = &world.GetSystem<engine::AssetDatabase>();
    assets->SetRoot(SKEETER_ASSETS_DIR);
    auto& render = world.GetSystem<engine::RenderSystem>();
    render.Assets().SetRoot(SKEETER_ASSETS_DIR);
    render.Assets().SetDefaultFontPath(SKEETER_DEFAULT_FONT);
    render.SetScreenSize(kW, kH);
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          if (e.kind == "chase") chase.push_back(e.name);
        });
    auto house = assets->Load<engine::Template>("templates/House.json");
    ASSERT_TRUE(house) << log.Text(engine::LogLevel::Error);
    engine::Instantiate(*house);
    renderer = std::make_unique<app::GlRenderer>(world, SKEETER_SHADER_DIR);
    dir = std::filesystem::path(SKEETER_TEST_BINARY_DIR) / "cutscene-shots";
    std::filesystem::create_directories(dir);
  }

  // Must run before Frame, which reads the scene and wife set here. The checks are EXPECTs because
  // ASSERT works only in functions returning void; a failed load returns null, and the callers
  // assert on that.
  engine::GameObject* Place(const std::string& file) {
    auto t = assets->Load<engine::Template>(file);
    EXPECT_TRUE(t) << log.Text(engine::LogLevel::Error);
    scene = t ? engine::Instantiate(*t) : nullptr;
    wife = scene ? scene->GetTransform().Find("Wife") : nullptr;
    EXPECT_NE(wife, nullptr);
    return scene;
  }

  // One frame, and whether the wife stood hidden or out of the picture in it.
  void Frame() {
    // The frame runs first, so the positions tested are the ones a picture taken now would show.
    world.RunFrame(kFrame);
    engine::Camera* camera = nullptr;
    // If several cameras are found, the last one is the one tested. With none, the frame counts in
    // noCamera and skips the view tests.
    for (auto* c : scene->GetComponentsInChildren<engine::Camera>(false)) camera = c;
    if (!camera) {
      ++noCamera;
      return;
    }
    engine::Vec3 chest = wife->Position() + engine::Vec3(0, 1.1f, 0);
    engine::Vec3 eye = camera->GetTransform().Position();
    // Only the layers in walls can block the line, so the mask has to be set before the first
    // Frame.
    hidden += engine::Physics::Linecast(world, eye, chest, walls, false).has_value();
    engine::Vec3 v = camera->WorldToViewportPoint(chest);
    // Viewport x and y run from 0 to 1 across the picture. The depth test is needed too, because a
    // point behind the camera, such as (0.5, 0.5, -3), can still have x and y in range.
    outOfPicture += v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1;
  }

  app::Snapshot Shoot(const std::string& name) {
    renderer->Draw(kW, kH);
    app::Snapshot s = app::Screenshot::Read(kW, kH);
    std::string error;
    EXPECT_TRUE(app::Screenshot::WritePng(s, (dir / (name + ".png")).string(), error)) << error;
    return s;
  }

  void ExpectInViewThroughout() {
    EXPECT_EQ(noCamera, 0) << "frames with no cut-scene camera on";
    EXPECT_EQ(hidden, 0) << "frames with a wall between the camera and the wife";
    EXPECT_EQ(outOfPicture, 0) << "frames with the wife out of the picture";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
  }

  OffscreenGl* gl = nullptr;
  // Declared ahead of log and renderer, which are built from it; members are destroyed in reverse
  // order, so both go before the world does.
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log{world.GetLog()};
  engine::AssetDatabase* assets = nullptr;
  std::unique_ptr<app::GlRenderer> renderer;
  std::filesystem::path dir;
  std::vector<std::string> chase;
  engine::GameObject* scene = nullptr;
  engine::Transform* wife = nullptr;
  uint32_t walls = 0;
  int hidden = 0, outOfPicture = 0, noCamera = 0;
};

// The intro: the chase through the living room, the first swat, the wife on the floor and
// the title.
TEST_F(CutsceneShots, TheIntroKeepsTheChaseInViewAndEndsOnTheTitle) {
  walls = engine::Physics::GetMask(world, {"Wall"});
  ASSERT_NE(Place("resources/Prefabs/IntroCutScene.json"), nullptr);
  app::Snapshot chaseShot, titleShot;
  bool smackShot = false, fallShot = false;
  double fellAt = -1;
  for (double t = 0; t < 11.5; t += kFrame) {
    Frame();
    // Remembers the first frame that ends with "fell" as the latest event; -1 means it has not
    // happened yet.
    if (!chase.empty() && chase.back() == "fell" && fellAt < 0) fellAt = t;
    if (!smackShot && std::count(chase.begin(), chase.end(), "smack") == 1) {
      smackShot = true;
      Shoot("intro-2-swat");
    }
    // A fall noted at 5.0 s is pictured in the first frame past 6.2 s.
    if (!fallShot && fellAt >= 0 && t > fellAt + 1.2) {
      fallShot = true;
      Shoot("intro-3-fallen");
    }
    // Adding 1/60 repeatedly gathers rounding error, so the time is matched within half a frame
    // instead of exactly. Frames are a whole step apart, so one frame fits: for 1.5 s it is the
    // 91st, as the first has t = 0.
    if (std::abs(t - 1.5) < kFrame / 2) chaseShot = Shoot("intro-1-chase");
    if (std::abs(t - 10.5) < kFrame / 2) titleShot = Shoot("intro-4-title");
  }
  ExpectInViewThroughout();
  EXPECT_TRUE(smackShot);
  EXPECT_TRUE(fallShot);
  // Guards against a picture that was never taken, whose bands would hold no pixels to average.
  ASSERT_GT(chaseShot.width, 0);
  ASSERT_GT(titleShot.width, 0);
  EXPECT_GT(MeanLuminance(chaseShot), 60) << "the room is lit";
  EXPECT_GT(Yellow(titleShot, 0.4, 0.6), 0.02) << "the title is up";
  // Shows that the yellow comes from the title and not from the room: with 4% in the title
  // picture, the chase picture must stay below 1%.
  EXPECT_LT(Yellow(chaseShot, 0.4, 0.6), Yellow(titleShot, 0.4, 0.6) / 4);
}

// Each task level's end scene, pictured once its caption is up.
TEST_F(CutsceneShots, EachEndSceneKeepsTheChaseInViewWithItsCaption) {
  walls = engine::Physics::GetMask(world, {"Wall"});
  for (const char* name : {"EndKitchen", "EndLiving", "EndBedroom", "EndHall"}) {
    SCOPED_TRACE(name);
    // The four scenes share one fixture, so the counters are cleared to keep one scene's failures
    // out of the next.
    hidden = outOfPicture = noCamera = 0;
    ASSERT_NE(Place(std::string("templates/cutscenes/") + name + ".json"), nullptr);
    app::Snapshot early, late;
    for (double t = 0; t < 5.9; t += kFrame) {
      Frame();
      if (std::abs(t - 1.0) < kFrame / 2) early = Shoot(std::string(name) + "-1");
      if (std::abs(t - 4.5) < kFrame / 2) late = Shoot(std::string(name) + "-2-caption");
    }
    ExpectInViewThroughout();
    ASSERT_GT(late.width, 0);
    EXPECT_GT(MeanLuminance(early), 60) << "the room is lit";
    // The caption: yellow letters on a dark band across the top.
    EXPECT_GT(Yellow(late, 0.06, 0.23), 0.01) << "no caption letters";
    // Compares the same rows before and after the caption: a mean of 100 must fall below 80, even
    // though the bright letters pull it up.
    EXPECT_LT(MeanLuminance(late, 0.06, 0.23), 0.8 * MeanLuminance(early, 0.06, 0.23))
        << "no caption band";
    // The old scene is removed, and a frame run, before the next is placed in the same house. This
    // calls RunFrame directly because Frame would look at the scene and wife just destroyed.
    world.Destroy(scene);
    world.RunFrame(kFrame);
  }
}

}  // namespace

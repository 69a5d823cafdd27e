/*
 * Plays the intro prefab inside the house scene for 11.5 simulated seconds and checks its camera
 * work frame by frame. Each step runs the world, finds the intro camera that is on, and tests the
 * line of sight and the framing of the wife's chest. A recorder sink gathers the names of chase
 * events, which decide when the swat and the fall are photographed; the chase and title pictures
 * are taken at set times. The brightness and title colour of those two are judged after the loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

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

// Share of pixels in the middle band of the picture that are the title's warm yellow.
double TitleYellow(const app::Snapshot& s) {
  int n = 0, yellow = 0;
  // For a height of 720 this covers rows 288 to 431.
  for (int y = s.height * 2 / 5; y < s.height * 3 / 5; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const uint8_t* p = s.At(x, y);
      // Strong red, fairly strong green and little blue: (240, 200, 60) counts, while white fails
      // on its blue and a dark yellow on its red.
      yellow += p[0] > 200 && p[1] > 160 && p[1] < 235 && p[2] < 120;
      ++n;
    }
  }
  return static_cast<double>(yellow) / n;
}

// Weighted mean on the 0 to 255 scale. An empty picture would divide by zero, so the test asserts
// a width above zero before calling this.
double MeanLuminance(const app::Snapshot& s) {
  double sum = 0;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const uint8_t* p = s.At(x, y);
      sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
    }
  }
  return sum / (s.width * s.height);
}

// The intro in the house as a player sees it: every frame the camera that is on has the wife
// in its picture with no wall between them; pictures of the chase, the first swat, the fall
// and the title go to build/.../intro-shots/<moment>.png.
TEST(IntroShots, TheChaseStaysInViewAndEndsOnTheTitle) {
  OffscreenGl& gl = OffscreenGl::Shared(kW, kH);
  SKIP_WITHOUT_GL(gl);
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log(world.GetLog());
  auto& assets = world.GetSystem<engine::AssetDatabase>();
  assets.SetRoot(SKEETER_ASSETS_DIR);
  // The render system has an asset root of its own beside the AssetDatabase's, and both are set
  // before anything is loaded.
  world.GetSystem<engine::RenderSystem>().Assets().SetRoot(SKEETER_ASSETS_DIR);
  world.GetSystem<engine::RenderSystem>().Assets().SetDefaultFontPath(SKEETER_DEFAULT_FONT);
  world.GetSystem<engine::RenderSystem>().SetScreenSize(kW, kH);
  std::vector<std::string> chase;
  // The recorder passes on events of other kinds too; only the names of chase events are kept, in
  // the order they happen.
  world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
      [&](const engine::RecordedEvent& e) {
        if (e.kind == "chase") chase.push_back(e.name);
      });
  auto house = assets.Load<engine::Template>("templates/House.json");
  auto intro = assets.Load<engine::Template>("resources/Prefabs/IntroCutScene.json");
  ASSERT_TRUE(house && intro) << log.Text(engine::LogLevel::Error);
  engine::Instantiate(*house);
  engine::GameObject* root = engine::Instantiate(*intro);
  ASSERT_NE(root, nullptr);
  engine::Transform* wife = root->GetTransform().Find("Wife");
  ASSERT_NE(wife, nullptr);

  std::filesystem::path dir = std::filesystem::path(SKEETER_TEST_BINARY_DIR) / "intro-shots";
  std::filesystem::create_directories(dir);
  app::GlRenderer renderer(world, SKEETER_SHADER_DIR);
  // Draws the world as the last frame left it, without advancing it, so taking a picture does not
  // shift the intro's timing.
  auto shoot = [&](const std::string& name) {
    renderer.Draw(kW, kH);
    app::Snapshot s = app::Screenshot::Read(kW, kH);
    std::string error;
    EXPECT_TRUE(app::Screenshot::WritePng(s, (dir / (name + ".png")).string(), error)) << error;
    return s;
  };

  uint32_t walls = engine::Physics::GetMask(world, {"Wall"});
  // Failing frames are counted, not asserted one by one, so a run reports how many frames were
  // wrong and still takes its pictures.
  int hidden = 0, outOfPicture = 0;
  app::Snapshot chaseShot, titleShot;
  bool smackShot = false, fallShot = false;
  // Negative until the fall has been seen.
  double fellAt = -1;
  for (double t = 0; t < 11.5; t += kFrame) {
    world.RunFrame(kFrame);
    engine::Camera* camera = nullptr;
    // If both cameras were on, the later name would win.
    for (const char* name : {"CameraLiving", "CameraKitchen"}) {
      auto* o = root->GetTransform().Find(name);
      if (o && o->GetGameObject().ActiveInHierarchy())
        camera = o->GetGameObject().GetComponent<engine::Camera>();
    }
    ASSERT_NE(camera, nullptr) << "no intro camera on at " << t;
    // The aim is 1.1 units above the wife's position, so the check follows her upper body and not
    // the point she is placed by.
    engine::Vec3 chest = wife->Position() + engine::Vec3(0, 1.1f, 0);
    engine::Vec3 eye = camera->GetTransform().Position();
    hidden += engine::Physics::Linecast(world, eye, chest, walls, false).has_value();
    engine::Vec3 v = camera->WorldToViewportPoint(chest);
    // Viewport x and y run from 0 to 1 across the picture, and z is the distance in front of the
    // camera. A point behind it can still give x and y in range, hence the test on z.
    outOfPicture += v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1;
    if (!chase.empty() && chase.back() == "fell" && fellAt < 0) fellAt = t;
    // True from the first smack until a second one; the flag limits it to one picture.
    if (!smackShot && std::count(chase.begin(), chase.end(), "smack") == 1) {
      smackShot = true;
      shoot("2-swat");
    }
    if (!fallShot && fellAt >= 0 && t > fellAt + 1.2) {
      fallShot = true;
      shoot("3-fallen");
    }
    // Steps are 1/60 s apart and the window reaches 1/120 s to each side, so one frame matches:
    // the one where t is about 1.5. An exact comparison could miss it, because t is a running sum
    // of rounded steps.
    if (std::abs(t - 1.5) < kFrame / 2) chaseShot = shoot("1-chase");
    if (std::abs(t - 10.5) < kFrame / 2) titleShot = shoot("4-title");
  }
  EXPECT_EQ(hidden, 0) << "frames with a wall between the camera and the wife";
  EXPECT_EQ(outOfPicture, 0) << "frames with the wife out of the picture";
  EXPECT_TRUE(smackShot);
  EXPECT_TRUE(fallShot);
  // A snapshot that was never taken fails here, before its pixels are measured.
  ASSERT_GT(chaseShot.width, 0);
  ASSERT_GT(titleShot.width, 0);
  EXPECT_GT(MeanLuminance(chaseShot), 60) << "the room is lit";
  EXPECT_GT(TitleYellow(titleShot), 0.02) << "the title is up";
  // Guards against a room whose own colours pass as title yellow: the chase picture must have less
  // than a quarter of the title picture's share.
  EXPECT_LT(TitleYellow(chaseShot), TitleYellow(titleShot) / 4);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

}  // namespace

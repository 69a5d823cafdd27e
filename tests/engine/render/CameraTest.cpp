/*
 * Checks a camera's conversions between world, viewport and screen space, first against
 * hand-computed points and then by converting there and back. Other tests cover the choice of main
 * camera, the layer mask, and the checks on screen size and view settings. The fixture fixes
 * screen, position and field of view so that expected values can be worked out by hand; the
 * validation test builds its own world.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// A camera at (0, 1, -10) looking along +z on an 800 x 600 screen, 90 degrees high.
class CameraTest : public ::testing::Test {
 protected:
  World world{WorldOptions{.echoLogToStderr = false}};
  Camera* camera = nullptr;

  void SetUp() override {
    // Sets the 4:3 aspect that the expected numbers below depend on.
    world.GetSystem<RenderSystem>().SetScreenSize(800, 600);
    GameObject* o = world.CreateObject("camera");
    o->GetTransform().SetPosition({0, 1, -10});
    camera = o->AddComponent<Camera>();
    camera->fieldOfView = 90;
  }
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace

TEST_F(CameraTest, ProjectsPointsInFrontBehindAndOffScreen) {
  // Half the height at 10 m is 10 * tan(45°) = 10, so y = 11 is the top edge for a camera at y =
  // 1. For "left and low", x is -6.67 / 26.67 = -0.25 from the middle and y is -5 / 20 = -0.25,
  // giving 0.25 for both.
  struct Case {
    const char* what;
    Vec3 world;
    // x and y run from 0 to 1 across the view with y upwards; z is the distance along the view
    // direction in world units, not a depth-buffer value.
    Vec3 viewport;
  };
  // At 10 m ahead the view is 20 m high and 26.67 m wide (aspect 4:3).
  const Case cases[] = {
      {"straight ahead", {0, 1, 0}, {0.5f, 0.5f, 10}},
      {"top-right corner", {40.0f / 3, 11, 0}, {1, 1, 10}},
      {"left and low", {-20.0f / 3, -4, 0}, {0.25f, 0.25f, 10}},
      {"off screen to the right", {40, 1, 0}, {0.5f + 40 / (80.0f / 3), 0.5f, 10}},
      // Behind: negative depth and mirrored, as a projection through the camera gives.
      {"behind, to the right", {20.0f / 3, 1, -20}, {0.25f, 0.5f, -10}},
  };
  for (const Case& c : cases) {
    ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport, 1e-4f, c.what);
    // The viewport rect is still the full screen here, so pixels are just the fractions times 800
    // and 600, and the depth carries over unchanged.
    Vec3 s = camera->WorldToScreenPoint(c.world);
    ExpectNear(s, {c.viewport.x * 800, c.viewport.y * 600, c.viewport.z}, 0.05f, c.what);
  }
  // Exactly in the camera plane: finite, not NaN.
  Vec3 side = camera->WorldToViewportPoint({5, 1, -10});
  // This point has depth 0, where a plain perspective divide would divide by zero.
  EXPECT_TRUE(std::isfinite(side.x) && std::isfinite(side.y));
}

TEST_F(CameraTest, FollowsTheCameraTurnAndItsViewportRect) {
  camera->GetTransform().SetEulerAngles({0, 90, 0});  // now looking along +x
  ExpectNear(camera->WorldToViewportPoint({10, 1, -10}), {0.5f, 0.5f, 10}, 1e-4f, "turned");
  // The camera draws into the right half of the screen: aspect 2:3 and offset pixels.
  camera->viewportRect = {0.5f, 0, 0.5f, 1};
  // Half of 800 pixels by the full 600, so the aspect has to follow the rect and not the whole
  // screen.
  EXPECT_NEAR(camera->Aspect(), 400.0f / 600, 1e-6f);
  // The middle of the right half is 400 + 200 = 600 across and 300 up.
  ExpectNear(camera->WorldToScreenPoint({10, 1, -10}), {600, 300, 10}, 0.05f, "half screen");
}

TEST_F(CameraTest, ScreenViewportAndWorldRoundTrip) {
  camera->GetTransform().SetEulerAngles({20, -35, 0});
  // An off-centre rect and a tilted camera leave no term at zero, so a swapped or forgotten offset
  // cannot cancel out.
  camera->viewportRect = {0.1f, 0.2f, 0.7f, 0.6f};
  for (Vec3 p : {Vec3{3, 2, 5}, Vec3{-8, -1, 30}, Vec3{1, 7, -2}}) {
    Vec3 vp = camera->WorldToViewportPoint(p);
    ExpectNear(camera->ViewportToWorldPoint(vp), p, 1e-3f, "viewport");
    Vec3 sp = camera->WorldToScreenPoint(p);
    ExpectNear(camera->ScreenToWorldPoint(sp), p, 1e-3f, "screen");
    // The ray runs forwards from the camera, so a point behind it could not lie on it.
    if (vp.z > 0) {
      // The ray through the point's pixel passes through the point.
      Ray ray = camera->ScreenPointToRay({sp.x, sp.y});
      Vec3 toPoint = p - ray.origin;
      // With a unit direction, the length of this cross product is the distance from the point to
      // the ray's line. The dot product below then rules out the backward half of that line.
      EXPECT_NEAR(glm::length(glm::cross(ray.direction, toPoint)), 0, 1e-3f);
      EXPECT_GT(glm::dot(ray.direction, toPoint), 0);
      EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    }
  }
}

TEST_F(CameraTest, MatricesAgreeWithTheProjection) {
  camera->GetTransform().SetEulerAngles({10, 30, 5});
  Vec3 p{2, 3, 4};
  // Applied right to left: world to view, then view to clip space.
  Vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * Vec4(p, 1);
  Vec3 vp = camera->WorldToViewportPoint(p);
  // Dividing by w gives -1 to 1, which half plus a half maps to the viewport's 0 to 1.
  EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, vp.x, 1e-4f);
  EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, vp.y, 1e-4f);
  EXPECT_NEAR(clip.w, vp.z, 1e-4f);  // view depth
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
  EXPECT_EQ(Camera::Main(world), nullptr);  // not tagged
  GameObject* second = world.CreateObject("second");
  second->SetTag("MainCamera");
  Camera* other = second->AddComponent<Camera>();
  camera->GetGameObject().SetTag("MainCamera");
  // The second camera was tagged earlier but was created later, so the order of tagging does not
  // decide.
  EXPECT_EQ(Camera::Main(world), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), other);
  world.Destroy(second);
  // The lookup is checked after a frame has run, once the destroyed object is out of the world.
  // With the first camera still disabled, none is left to find.
  world.RunFrame(0.02);
  EXPECT_EQ(Camera::Main(world), nullptr);
  camera->SetEnabled(true);
  EXPECT_EQ(Camera::Main(world), camera);
}

TEST_F(CameraTest, CullingMaskShowsAndHidesLayers) {
  testing_support::LogCapture log(world.GetLog());
  // Starting from no layers makes the final mask predictable: 8 is set and cleared, 9 stays.
  camera->cullingMask.bits = 0;
  camera->SetLayerVisible(8, true);
  camera->SetLayerVisible(9, true);
  camera->SetLayerVisible(8, false);
  EXPECT_FALSE(camera->SeesLayer(8));
  EXPECT_TRUE(camera->SeesLayer(9));
  camera->SetLayerVisible(40, true);
  // Layer 40 must be refused with a log entry and leave the mask alone; a wrapped shift could have
  // switched on layer 8, as 40 - 32 = 8.
  EXPECT_EQ(camera->cullingMask.bits, 1u << 9);
  EXPECT_TRUE(log.Contains("layer 40"));
}

TEST_F(CameraTest, ScreenSizeRefusesNonsense) {
  testing_support::LogCapture log(world.GetLog());
  auto& render = world.GetSystem<RenderSystem>();
  render.SetScreenSize(0, 600);
  // The size from SetUp stays in force when a zero width is refused.
  EXPECT_EQ(render.GetScreen().width, 800);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

namespace {

// Records what a loader would warn of.
struct WarningRecorder : engine::FieldContext {
  std::vector<std::string> warnings;
  // Errors are dropped here, as the checks below compare warnings.
  void Error(const std::string&, const std::string&) override {}
  void Warning(const std::string& pointer, const std::string& message) override {
    warnings.push_back(pointer + ": " + message);
  }
};

}  // namespace

TEST(CameraValidateTest, AViewThatShowsNothingIsWarnedOfAtItsField) {
  struct Case {
    float fov, nearPlane, farPlane;
    const char* expected;  // empty: no warning
  };
  // Expected texts are matched as substrings, so a case may give just the field's path or part of
  // the message. Equal near and far planes count as wrong too.
  const Case cases[] = {
      {60, 0.3f, 1000, ""},
      {0, 0.3f, 1000, "/c/fieldOfView: a field of view of 0 degrees shows nothing"},
      {180, 0.3f, 1000, "/c/fieldOfView: a field of view of 180 degrees"},
      {-10, 0.3f, 1000, "/c/fieldOfView"},
      {60, 5, 5, "/c/farClipPlane: the far clip plane (5) must lie beyond the near one (5)"},
      {60, 10, 1, "/c/farClipPlane: the far clip plane (1) must lie beyond the near one (10)"},
      {60, 0, 100, "/c/nearClipPlane: the near clip plane must be in front of the camera"},
  };
  engine::World world(engine::WorldOptions{.echoLogToStderr = false});
  auto* camera = world.CreateObject("Cam")->AddComponent<engine::Camera>();
  for (const Case& c : cases) {
    // One camera serves all cases, so all three settings are written each time; otherwise a bad
    // value would carry over into the next case.
    camera->fieldOfView = c.fov;
    camera->nearClipPlane = c.nearPlane;
    camera->farClipPlane = c.farPlane;
    WarningRecorder ctx;
    camera->ValidateData(ctx, "/c");
    if (*c.expected == 0) {
      EXPECT_TRUE(ctx.warnings.empty()) << c.fov;
      continue;
    }
    // Exactly one warning, so a single bad setting must not set off complaints about the others.
    // It also guards the index below.
    ASSERT_EQ(ctx.warnings.size(), 1u) << c.fov << " " << c.nearPlane << " " << c.farPlane;
    EXPECT_NE(ctx.warnings[0].find(c.expected), std::string::npos) << ctx.warnings[0];
  }
}

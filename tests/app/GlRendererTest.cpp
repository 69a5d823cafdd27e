#include <gtest/gtest.h>

#include "OffscreenGl.h"
#include "app/SceneBuilder.h"
#include "app/render/GlRenderer.h"
#include "app/render/Screenshot.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Image.h"
#include "support/LogCapture.h"

namespace {

using engine::Color;
using engine::PrimitiveType;
using engine::ShaderKind;

constexpr int kW = 320, kH = 180;

// A camera at the origin looking down +z at unlit boxes: red on the left, green on the right
// (behind a half-transparent, lit white box), a yellow box in the middle on a layer
// the camera does not see; a small second camera in the top-right corner that clears to
// magenta; a blue UI image in the bottom-left corner.
class GlRendererTest : public ::testing::Test {
 protected:
  OffscreenGl& gl = OffscreenGl::Shared(kW, kH);
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};

  void BuildScene() {
    world.GetSystem<engine::RenderSystem>().SetScreenSize(kW, kH);
    app::SceneBuilder b(world);
    engine::Camera* main = b.Camera({0, 0, 0}, {0, 0, 1});
    main->backgroundColor = {0, 0, 0, 1};
    main->SetLayerVisible(5, false);
    b.Shape("red", PrimitiveType::Cube, {-2, 0, 6}, engine::Vec3(1.5f), {1, 0, 0, 1},
            ShaderKind::Unlit);
    b.Shape("green", PrimitiveType::Cube, {2, 0, 6}, engine::Vec3(1.5f), {0, 1, 0, 1},
            ShaderKind::Unlit);
    b.Shape("glass", PrimitiveType::Cube, {1.35f, 0, 4}, engine::Vec3(1), {1, 1, 1, 0.5f},
            ShaderKind::Transparent);
    b.Shape("hidden", PrimitiveType::Cube, {0, 0, 6}, engine::Vec3(1.5f), {1, 1, 0, 1},
            ShaderKind::Unlit)
        ->GetGameObject()
        .SetLayer(5);
    engine::Camera* corner = b.Camera({0, 0, -50}, {0, 0, -60});
    corner->GetGameObject().SetTag("Untagged");
    corner->depth = 1;
    corner->viewportRect = {0.75f, 0.75f, 0.25f, 0.25f};
    corner->backgroundColor = {1, 0, 1, 1};
    engine::GameObject* canvas = b.Canvas();
    // The canvas is laid out at 1280 x 720: a quarter of that on this screen.
    b.Image(canvas, "badge", {80, 80}, {120, 120}, {0, 0, 1, 1});
  }

  app::Snapshot Render(const std::string& shaderDir = SKEETER_SHADER_DIR) {
    app::GlRenderer renderer(world, shaderDir);
    // Ambient light alone, at full strength: lit surfaces show their own colour.
    renderer.SetLight(app::LightSettings::FlatAmbient({0, -1, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}));
    world.RunFrame(1.0 / 60);
    renderer.Draw(kW, kH);
    return app::Screenshot::Read(kW, kH);
  }
};

// The pixel at a point given as fractions of the picture from its top-left corner.
std::array<int, 3> Pixel(const app::Snapshot& s, float fx, float fy) {
  const uint8_t* p = s.At(static_cast<int>(fx * s.width), static_cast<int>(fy * s.height));
  return {p[0], p[1], p[2]};
}

void ExpectNear(std::array<int, 3> actual, std::array<int, 3> expected, const char* where) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 8) << where << " channel " << c;
}

TEST_F(GlRendererTest, DrawsCamerasMasksTransparencyAndUiWhereExpected) {
  SKIP_WITHOUT_GL(gl);
  BuildScene();
  app::Snapshot s = Render();
  // Boxes 6 m ahead at x = -2 and 2 land left and right of centre (60 degree vertical field).
  ExpectNear(Pixel(s, 0.37f, 0.5f), {255, 0, 0}, "red box");
  ExpectNear(Pixel(s, 0.66f, 0.5f), {128, 255, 128}, "green box behind half-white glass");
  ExpectNear(Pixel(s, 0.5f, 0.5f), {0, 0, 0}, "layer outside the culling mask");
  ExpectNear(Pixel(s, 0.9f, 0.1f), {255, 0, 255}, "second camera's viewport");
  ExpectNear(Pixel(s, 0.06f, 0.94f), {0, 0, 255}, "UI image");
  ExpectNear(Pixel(s, 0.2f, 0.94f), {0, 0, 0}, "beside the UI image");
}

TEST_F(GlRendererTest, MissingShaderFilesAreNamedAndThePlainShaderStillDraws) {
  SKIP_WITHOUT_GL(gl);
  BuildScene();
  testing_support::LogCapture log(world.GetLog());
  app::Snapshot s = Render("/nonexistent/shaders");
  EXPECT_TRUE(log.Contains("/nonexistent/shaders/mesh.vert")) << "the missing file is named";
  ExpectNear(Pixel(s, 0.37f, 0.5f), {255, 0, 0}, "red box in the plain shader");
}

TEST_F(GlRendererTest, LitFacesTowardsTheLightAreBrighterThanFacesAway) {
  SKIP_WITHOUT_GL(gl);
  world.GetSystem<engine::RenderSystem>().SetScreenSize(kW, kH);
  app::SceneBuilder b(world);
  b.Camera({0, 3, -3}, {0, 0, 0})->backgroundColor = {0, 0, 0, 1};
  b.Shape("floor", PrimitiveType::Plane, {0, 0, 0}, engine::Vec3(1), {1, 1, 1, 1});
  app::GlRenderer renderer(world, SKEETER_SHADER_DIR);
  renderer.SetLight(
      app::LightSettings::FlatAmbient({0, -1, 0}, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}));
  world.RunFrame(1.0 / 60);
  renderer.Draw(kW, kH);
  int lit = Pixel(app::Screenshot::Read(kW, kH), 0.5f, 0.5f)[0];
  renderer.SetLight(
      app::LightSettings::FlatAmbient({0, 1, 0}, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}));
  renderer.Draw(kW, kH);
  int unlit = Pixel(app::Screenshot::Read(kW, kH), 0.5f, 0.5f)[0];
  EXPECT_GT(lit, 240) << "light straight down on an upward floor";
  EXPECT_NEAR(unlit, 26, 6) << "ambient only from below";
}

}  // namespace

TEST_F(GlRendererTest, TilesPaintGroutLinesAcrossAPlainSurface) {
  SKIP_WITHOUT_GL(gl);
  world.GetSystem<engine::RenderSystem>().SetScreenSize(kW, kH);
  app::SceneBuilder b(world);
  b.Camera({0, 4, -0.01f}, {0, 0, 0});
  engine::Material* m = b.Shape("floor", PrimitiveType::Plane, {0, 0, 0}, engine::Vec3(1),
                                {1, 1, 1, 1}, ShaderKind::Unlit)
                            ->GetMaterial();
  app::GlRenderer renderer(world, SKEETER_SHADER_DIR);
  world.RunFrame(1.0 / 60);
  auto darkAcrossTheMiddle = [&] {
    renderer.Draw(kW, kH);
    app::Snapshot s = app::Screenshot::Read(kW, kH);
    int dark = 0;
    for (int x = kW / 4; x < kW * 3 / 4; ++x) dark += s.At(x, kH / 2 + 7)[0] < 128;
    return dark;
  };
  EXPECT_EQ(darkAcrossTheMiddle(), 0) << "no pattern";
  m->pattern = engine::SurfacePattern::Tiles;
  m->patternScale = 0.5f;
  m->patternColor = {0, 0, 0, 1};
  int grout = darkAcrossTheMiddle();
  // Half the picture's width spans about 4 m here: eight tiles, so eight grout lines.
  EXPECT_GE(grout, 8);
  EXPECT_LT(grout, kW / 2 / 5) << "grout is thin beside the tiles";
}

namespace {

// A white floor seen from above at an angle, a box floating over it and the sun slanting
// down from the left, so the box's shadow falls beside it on the floor.
class ShadowSceneTest : public ::testing::Test {
 protected:
  OffscreenGl& gl = OffscreenGl::Shared(kW, kH);
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::Camera* camera = nullptr;
  engine::Light* sun = nullptr;
  engine::SceneLighting* air = nullptr;

  void SetUp() override {
    world.GetSystem<engine::RenderSystem>().SetScreenSize(kW, kH);
    app::SceneBuilder b(world);
    camera = b.Camera({0, 7, -6}, {0, 0, 0});
    camera->backgroundColor = {0, 0, 0, 1};
    b.Shape("floor", PrimitiveType::Plane, {0, 0, 0}, engine::Vec3(1), {1, 1, 1, 1});
    b.Shape("box", PrimitiveType::Cube, {-1.5f, 1.5f, 0}, engine::Vec3(1), {1, 1, 1, 1});
    engine::GameObject* light = world.CreateObject("sun");
    light->GetTransform().SetForward(glm::normalize(engine::Vec3(1, -1, 0)));
    sun = light->AddComponent<engine::Light>();
    sun->color = {0.6f, 0.6f, 0.6f, 1};
    sun->shadowStrength = 1;
    air = light->AddComponent<engine::SceneLighting>();
    air->ambientSky = air->ambientGround = {0.3f, 0.3f, 0.3f, 1};
  }

  app::Snapshot Render(app::RenderQuality quality = app::RenderQuality::High) {
    app::GlRenderer renderer(world, SKEETER_SHADER_DIR);
    renderer.SetQuality(quality);
    world.RunFrame(1.0 / 60);
    renderer.Draw(kW, kH);
    return app::Screenshot::Read(kW, kH);
  }

  // The red channel where a point of the world shows on screen.
  int RedAt(const app::Snapshot& s, engine::Vec3 world) const {
    engine::Vec3 p = camera->WorldToScreenPoint(world);
    return s.At(static_cast<int>(p.x), kH - 1 - static_cast<int>(p.y))[0];
  }
};

}  // namespace

TEST_F(ShadowSceneTest, TheBoxShadowsTheFloorBesideItAndTheLowSettingDrawsNoShadow) {
  SKIP_WITHOUT_GL(gl);
  // The box spans x -2..-1 and y 1..2; light falling one across for one down puts its shadow
  // on the floor at x -1..1.
  const engine::Vec3 shaded{0, 0, 0}, open{3, 0, 0}, farSide{-3.5f, 0, 1.5f};
  app::Snapshot high = Render();
  // Floor facing up, light 45 degrees down: 0.3 ambient + 0.6 * 0.71 direct, or ambient alone.
  EXPECT_NEAR(RedAt(high, open), 185, 8) << "lit floor";
  EXPECT_NEAR(RedAt(high, farSide), 185, 8) << "lit floor on the box's other side";
  EXPECT_NEAR(RedAt(high, shaded), 77, 10) << "in the box's shadow";
  app::Snapshot low = Render(app::RenderQuality::Low);
  EXPECT_NEAR(RedAt(low, shaded), RedAt(low, open), 3) << "no shadow pass on the low setting";
  sun->shadows = engine::LightShadows::None;
  EXPECT_NEAR(RedAt(Render(), shaded), 185, 8) << "a light that casts no shadow";
}

TEST_F(ShadowSceneTest, FogFadesFarSurfacesIntoItsColourAndLeavesNearOnesAlone) {
  SKIP_WITHOUT_GL(gl);
  sun->shadows = engine::LightShadows::None;
  air->fog = true;
  air->fogColor = {0, 1, 0, 1};
  float nearDistance = glm::length(camera->GetTransform().Position() - engine::Vec3(0, 0, -4));
  air->fogStart = nearDistance + 0.5f;
  air->fogEnd = nearDistance + 6;
  app::Snapshot s = Render();
  const engine::Vec3 nearPoint{0, 0, -4}, farPoint{0, 0, 4.5f};
  EXPECT_NEAR(RedAt(s, nearPoint), 185, 8) << "before the fog starts";
  const uint8_t* far = [&] {
    engine::Vec3 p = camera->WorldToScreenPoint(farPoint);
    return s.At(static_cast<int>(p.x), kH - 1 - static_cast<int>(p.y));
  }();
  EXPECT_LT(far[0], 90) << "the floor's own colour mostly gone";
  EXPECT_GT(far[1], 200) << "the fog's green in its place";
}

TEST_F(ShadowSceneTest, ASkinnedBoxAndItsShadowAreWhereItsBoneHoldsIt) {
  SKIP_WITHOUT_GL(gl);
  world.Find("box")->SetActive(false);
  // A red cube bound at the model's origin (half sunk in the floor), every vertex on one bone;
  // the bone carries it up to where the box stood.
  engine::GameObject* model = world.CreateObject("model");
  engine::Transform& bone = world.CreateObject("bone", &model->GetTransform())->GetTransform();
  bone.SetLocalPosition({-1.5f, 1.5f, 0});
  auto mesh = world.GetSystem<engine::PrimitiveMeshCache>().Get(PrimitiveType::Cube)->Clone();
  size_t n = mesh->VertexCount();
  ASSERT_TRUE(mesh->SetBoneWeights(std::vector<glm::ivec4>(n, glm::ivec4(0)),
                                   std::vector<engine::Vec4>(n, {1, 0, 0, 0})));
  auto* body = model->AddComponent<engine::SkinnedMeshRenderer>();
  body->SetMesh(mesh);
  auto skin = std::make_shared<engine::Skin>();
  skin->inverseBindMatrices = {engine::Mat4(1)};
  body->SetSkin(skin);
  body->bones = {&bone};
  auto red = std::make_shared<engine::Material>();
  red->color = {1, 0, 0, 1};
  body->SetSharedMaterial(red);
  app::Snapshot s = Render();
  auto greenAt = [&](engine::Vec3 p) {
    engine::Vec3 px = camera->WorldToScreenPoint(p);
    return static_cast<int>(s.At(static_cast<int>(px.x), kH - 1 - static_cast<int>(px.y))[1]);
  };
  EXPECT_LT(greenAt({-1.5f, 2, 0}), 20) << "the red box up where its bone is";
  EXPECT_NEAR(greenAt({0, 0, 0}), 77, 10) << "its bind place holds only its shadow";
  EXPECT_NEAR(greenAt({3, 0, 0}), 185, 8) << "lit floor";
}

/*
 * Fills a world with a small room built from primitives, two effects, lighting, an orbiting camera
 * and a caption, without reading a scene file. BuildDemoScene runs the steps: the room and the UI
 * go through SceneBuilder, while the effects and the light create their objects in the world
 * directly. The haze colour is the one value shared between steps, used for both the fog and the
 * camera's background.
 */
#include "app/DemoScene.h"

#include "app/DemoOrbit.h"
#include "app/SceneBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneLighting.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

using engine::PrimitiveType;
using engine::Vec3;

void BuildRoom(SceneBuilder& b) {
  // Shape makes a new material for each object, so the plank pattern set here stays on the floor
  // and does not reach the walls or furniture.
  engine::Material* floor =
      b.Shape("Floor", PrimitiveType::Plane, {0, 0, 0}, {1.2f, 1, 1.2f}, {0.78f, 0.58f, 0.37f, 1})
          ->GetMaterial();
  floor->pattern = engine::SurfacePattern::Planks;
  floor->patternScale = 0.25f;
  floor->patternColor = {0.55f, 0.39f, 0.25f, 1};
  // For the walls, the bed and the shelf the centre height is half the height scale, which stands
  // them on the floor: 2 for 4, 0.4 for 0.8, 1 for 2. Change both numbers together.
  b.Shape("Back wall", PrimitiveType::Cube, {0, 2, 6}, {12, 4, 0.2f}, {0.95f, 0.80f, 0.71f, 1});
  b.Shape("Left wall", PrimitiveType::Cube, {-6, 2, 0}, {0.2f, 4, 12}, {0.81f, 0.90f, 0.82f, 1});
  b.Shape("Table", PrimitiveType::Cube, {0, 0.75f, 1}, {2.4f, 0.1f, 1.2f},
          {0.45f, 0.28f, 0.16f, 1});
  b.Shape("Bed", PrimitiveType::Cube, {-3.5f, 0.4f, 3.5f}, {2, 0.8f, 3}, {0.3f, 0.42f, 0.7f, 1});
  b.Shape("Shelf", PrimitiveType::Cube, {3.5f, 1, 4.5f}, {2, 2, 0.6f}, {0.5f, 0.36f, 0.22f, 1});
  b.Shape("Ball", PrimitiveType::Sphere, {0.5f, 1.1f, 1}, Vec3(0.5f), {0.9f, 0.2f, 0.2f, 1});
  b.Shape("Bottle", PrimitiveType::Cylinder, {-0.5f, 1.05f, 1.2f}, {0.2f, 0.25f, 0.2f},
          {0.2f, 0.7f, 0.3f, 1});
  b.Shape("Pill", PrimitiveType::Capsule, {2, 0.5f, -1}, {0.5f, 0.5f, 0.5f}, {0.9f, 0.8f, 0.3f, 1});
  // The alpha of 0.4 goes with the Transparent shader; the other shapes take Shape's default, Lit.
  b.Shape("Glass", PrimitiveType::Cube, {1.8f, 0.5f, 1.6f}, Vec3(0.8f), {0.4f, 0.8f, 1, 0.4f},
          engine::ShaderKind::Transparent);
}

void BuildEffects(engine::World& world) {
  engine::GameObject* path = world.CreateObject("Path");
  auto* line = path->AddComponent<engine::LineRenderer>();
  line->SetPositions({{-4, 0.05f, -2}, {-2, 0.05f, 0}, {0, 0.05f, -1}, {2, 0.05f, 1.5f}});
  line->startColor = {1, 1, 0.3f, 1};
  line->endColor = {1, 0.3f, 0.2f, 1};
  line->SetWidth(0.15f);

  engine::GameObject* fountain = world.CreateObject("Fountain");
  // The same x and z as the shelf, and 0.1 above its top (centre 1 plus half of 2), so moving the
  // shelf means moving this too.
  fountain->GetTransform().SetPosition({3.5f, 2.1f, 4.5f});
  // A pitch of -90 degrees turns the object's forward axis straight up.
  fountain->GetTransform().SetEulerAngles({-90, 0, 0});
  auto* ps = fountain->AddComponent<engine::ParticleSystem>();
  ps->startSpeed = 2;
  ps->startSize = 0.25f;
  ps->startLifetime = 1.5f;
  ps->gravityModifier = 0.3f;
  ps->rateOverTime = 30;
  ps->startColor = {1, 0.6f, 0.9f, 0.8f};
}

// Warm afternoon sun from high on the left, a soft sky and ground, a little haze far off.
void BuildLight(engine::World& world, engine::Color haze) {
  engine::GameObject* sun = world.CreateObject("Sun");
  sun->GetTransform().SetEulerAngles({45, 35, 0});
  auto* light = sun->AddComponent<engine::Light>();
  light->color = {1.0f, 0.91f, 0.79f, 1};
  light->intensity = 0.55f;
  light->shadowStrength = 0.7f;
  light->shadowDistance = 16;
  auto* scene = sun->AddComponent<engine::SceneLighting>();
  scene->ambientSky = {0.64f, 0.66f, 0.76f, 1};
  scene->ambientGround = {0.50f, 0.41f, 0.35f, 1};
  scene->fog = true;
  // The caller gives the camera's background the same colour, so distant surfaces fade into the
  // backdrop instead of standing out against it.
  scene->fogColor = haze;
  scene->fogStart = 8;
  scene->fogEnd = 30;
}

void BuildUi(SceneBuilder& b) {
  engine::GameObject* canvas = b.Canvas();
  // Positions are in the canvas's 1280 x 720 units from the bottom-left: x 640 is the middle and y
  // 660 is 60 below the top edge. The plate and the label share centre and size, so they must move
  // together.
  b.Image(canvas, "Title plate", {640, 660}, {360, 80}, {0, 0, 0, 0.45f});
  b.Label(canvas, "Skeeter", {640, 660}, {360, 80}, 48, {1, 1, 1, 1});
  b.Label(canvas, "WASD / left stick: move   mouse drag / arrows / right stick: look", {640, 30},
          {1200, 40}, 18, {1, 1, 1, 0.8f});
}

}  // namespace

void BuildDemoScene(engine::World& world) {
  SceneBuilder b(world);
  BuildRoom(b);
  BuildEffects(world);
  engine::Color haze{0.95f, 0.90f, 0.83f, 1};
  BuildLight(world, haze);
  // This pose holds until DemoOrbit starts: its Place then moves the camera to yaw 20, pitch 25
  // and distance 9. The point looked at here, (0, 1, 0), equals DemoOrbit's default target, so the
  // focus stays put.
  engine::Camera* camera = b.Camera({0, 4, -8}, {0, 1, 0});
  camera->backgroundColor = haze;
  camera->GetGameObject().AddComponent<DemoOrbit>();
  BuildUi(b);
}

}  // namespace app

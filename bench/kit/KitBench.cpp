/*
 * Times one frame of a flying creature and the camera rig that follows it, in a small cluttered
 * room. The scene is built and run for two frames first; the timed loop then calls the creature's
 * FixedUpdate and the camera brain's LateUpdate directly, so the rest of a world frame is not
 * measured. The two feed each other: the rig targets the creature's transform, and the creature
 * holds the camera's.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "kit/camera/CameraBrain.h"
#include "kit/camera/FollowCamera.h"
#include "kit/locomotion/CreatureController.h"

namespace {

using engine::Vec3;

// The per-frame entry points, opened up so the benchmark times only the kit's work.
struct TimedCreature : kit::CreatureController {
  using CreatureController::FixedUpdate;
};
struct TimedBrain : kit::CameraBrain {
  using CameraBrain::LateUpdate;
};

void AddBox(engine::World& world, Vec3 center, Vec3 size) {
  engine::GameObject* o = world.CreateObject("Box");
  o->GetTransform().SetPosition(center);
  o->AddComponent<engine::BoxCollider>()->size = size;
}

// A 10 x 10 m room with walls and 24 pieces of furniture; the creature flies circles that
// keep running into the walls while the rig follows it through the clutter.
void BM_KitCreatureAndRigFrame(benchmark::State& state) {
  engine::World world(engine::WorldOptions{.echoLogToStderr = false});
  // The floor box is 1 m thick and centred at -0.5, so its top lies at height 0, where the walls
  // and furniture stand.
  AddBox(world, {0, -0.5f, 0}, {10, 1, 10});
  AddBox(world, {0, 1.5f, 5}, {10, 3, 0.2f});
  AddBox(world, {0, 1.5f, -5}, {10, 3, 0.2f});
  AddBox(world, {5, 1.5f, 0}, {0.2f, 3, 10});
  AddBox(world, {-5, 1.5f, 0}, {0.2f, 3, 10});
  for (int i = 0; i < 24; ++i) {
    // Steps of 0.9 rad take the 24 boxes more than three times round a 3.5 m circle, later rounds
    // landing between earlier ones.
    float a = static_cast<float>(i) * 0.9f;
    AddBox(world, {3.5f * std::cos(a), 0.4f, 3.5f * std::sin(a)}, {0.8f, 0.8f, 0.8f});
  }
  engine::GameObject* body = world.CreateObject("Creature");
  body->GetTransform().SetPosition({0, 1, 0});
  body->AddComponent<engine::SphereCollider>()->radius = 0.15f;
  body->AddComponent<engine::Rigidbody>()->isKinematic = true;
  auto* creature = body->AddComponent<TimedCreature>();
  creature->speedSets = {{"Fly", {{"Fly", 6, 360}, {"Sprint", 10, 360}}}};

  engine::GameObject* rigObject = world.CreateObject("Rig");
  auto* rig = rigObject->AddComponent<kit::FollowCamera>();
  rig->target = &body->GetTransform();
  engine::GameObject* cameraObject = world.CreateObject("Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  auto* brain = cameraObject->AddComponent<TimedBrain>();
  creature->cameraTransform = &cameraObject->GetTransform();
  // Whole world frames run before the timing starts, so first-frame work stays out of the result.
  world.RunFrame(0.02);
  world.RunFrame(0.02);

  creature->ActivateState(kit::CreatureStates::Fly);
  creature->SetSprint(true);
  int frame = 0;
  for (auto _ : state) {
    float t = static_cast<float>(frame++) * 0.02f;
    // The sideways input swings through a full period in about 9 s, or 449 frames of 0.02 s, while
    // the forward input stays at 1.
    creature->SetMovementInput({std::sin(t * 0.7f), 1.0f});
    rig->targetYaw += 0.5f;
    // The creature goes first, so the camera works from where it is in this frame.
    creature->FixedUpdate();
    brain->LateUpdate();
  }
  benchmark::DoNotOptimize(body->GetTransform().Position());
}
BENCHMARK(BM_KitCreatureAndRigFrame);

}  // namespace

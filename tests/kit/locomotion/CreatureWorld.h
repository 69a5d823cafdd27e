/*
 * Builds a small world in SetUp and leaves it unstepped, so a test can still change the creature's
 * fields or add obstacles with Box before the first frame. Time moves only when a test calls Run,
 * which steps the world in fixed 0.02 s frames; Position then reads where the creature has got to.
 * The objects belong to the world, and the fixture's raw pointers are just handles to them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "kit/locomotion/CreatureController.h"
#include "kit/locomotion/SphereMover.h"

// A tiny world: a camera looking along +z and a flying creature at the origin with speed
// set 0 = [2 m/s] and speed set 1 = [4 m/s, sprint 8 m/s], an animator with "Vertical",
// "State" and "Mode", and a shared landing flag (false).
class CreatureWorld : public ::testing::Test {
 protected:
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  engine::GameObject* view = nullptr;
  engine::GameObject* body = nullptr;
  kit::CreatureController* creature = nullptr;
  engine::Animator* animator = nullptr;
  std::unique_ptr<kit::BoolVariable> canLand = std::make_unique<kit::BoolVariable>();

  void SetUp() override {
    view = world.CreateObject("View");
    view->GetTransform().SetPosition({0, 0, -2});
    body = world.CreateObject("Creature");
    body->AddComponent<engine::SphereCollider>()->radius = 0.15f;
    body->AddComponent<engine::Rigidbody>()->isKinematic = true;
    animator = body->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorControllerBuilder("creature")
                                .Float("Vertical")
                                .Int("State")
                                .Int("Mode")
                                .Layer("Base")
                                .State("Fly")
                                .Build());
    creature = body->AddComponent<kit::CreatureController>();
    creature->speedSets = {{"Slow", {{"Hover", 2, 360}}},
                           {"Fast", {{"Fly", 4, 360}, {"Sprint", 8, 360}}}};
    creature->cameraTransform = &view->GetTransform();
    // Only the address is handed over; the fixture's unique_ptr keeps ownership.
    creature->canLand = canLand.get();
  }

  void Run(float seconds) {
    // The cast truncates, so adding 0.5 rounds to the nearest frame and absorbs float error: 0.1 s
    // gives 5.5, hence 5 frames. Anything under 0.01 s runs no frame.
    int frames = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < frames; ++i) world.RunFrame(0.02);
  }

  engine::Vec3 Position() const { return body->GetTransform().Position(); }

  // The size goes on the collider and the transform's scale is left alone.
  engine::BoxCollider* Box(const char* name, engine::Vec3 center, engine::Vec3 size,
                           engine::Vec3 euler = {0, 0, 0}) {
    engine::GameObject* o = world.CreateObject(name);
    o->GetTransform().SetPosition(center);
    o->GetTransform().SetEulerAngles(euler);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    return box;
  }
};

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "game/core/GameEventHandler.h"
#include "game/humans/body/Human.h"
#include "game/humans/sight/LineOfSight.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/ui/panels/UiManager.h"
#include "support/TestWorld.h"

namespace sighttest {

constexpr int kAnimal = 8;
constexpr int kWall = 12;
constexpr float kFrame = 0.02f;
// At the default rate patience and the watch timer grow by 0.2 a second.
constexpr float kStep = 0.2f * kFrame;

// A human standing at the origin, eyes 1.6 m up looking along +z (90 degree cone, 6 m, a
// height band of 1 m), the level interface with its patience bar, and a mosquito placed
// where a test wants it. The run log and the hub's patience raises are recorded.
class SightFixture : public ::testing::Test {
 protected:
  SightFixture() {
    world.CreateObject("Hub")->AddComponent<game::GameEventHandler>();
    auto* ui = world.CreateObject("Ui")->AddComponent<game::UiManager>();
    ui->PateinceBar = world.CreateObject("PatienceBar")->AddComponent<engine::Image>();
    bar = ui->PateinceBar.Get();
    human = world.CreateObject("Husband");
    human->AddComponent<game::Human>();
    eyes = world.CreateObject("Eyes", &human->GetTransform());
    eyes->GetTransform().SetLocalPosition({0, 1.6f, 0});
    sight = eyes->AddComponent<game::LineOfSight>();
    sight->viewRadius = 6;
    sight->viewAngle = 90;
    sight->heightThreshold = 1;
    sight->targetMask.bits = 1u << kAnimal;
    sight->obstacleMask.bits = 1u << kWall;
    sight->drawFieldOfView = false;
    mosquito = AddTarget("Mosquito", {0, 1.6f, 3});
    sucking = mosquito->AddComponent<game::MosquitoBloodSuckingController>();
    game::GameEventHandler::Instance->EOnPatienceChanged.Add(
        *sight, [this](bool status, game::LineOfSight*) { raises.push_back(status); });
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          if (e.kind == "sight") sightLog.push_back(e);
        });
  }

  engine::GameObject* AddTarget(const std::string& name, engine::Vec3 at) {
    auto* target = world.CreateObject(name);
    target->SetLayer(kAnimal);
    target->GetTransform().SetPosition(at);
    target->AddComponent<engine::SphereCollider>()->radius = 0.04f;
    return target;
  }

  engine::GameObject* AddWall(engine::Vec3 center, engine::Vec3 size) {
    auto* wall = world.CreateObject("Wall");
    wall->SetLayer(kWall);
    wall->GetTransform().SetPosition(center);
    wall->AddComponent<engine::BoxCollider>()->size = size;
    return wall;
  }

  void Place(engine::Vec3 at) {
    mosquito->GetTransform().SetPosition(at);
    world.GetSystem<engine::PhysicsSystem>().SyncTransforms();
  }

  void Frames(int n) { testing_support::RunFrames(world, n, kFrame); }

  int Logged(const std::string& name) const {
    int n = 0;
    for (const auto& e : sightLog) n += e.name == name;
    return n;
  }

  // The last run-log line of that name.
  const engine::RecordedEvent& Last(const std::string& name) const {
    for (auto e = sightLog.rbegin(); e != sightLog.rend(); ++e) {
      if (e->name == name) return *e;
    }
    static const engine::RecordedEvent none{"", "", nlohmann::json::object()};
    return none;
  }

  // Before the world, which still logs while it goes.
  std::vector<bool> raises;
  std::vector<engine::RecordedEvent> sightLog;
  engine::World world = testing_support::QuietWorld();
  testing_support::LogCapture log{world.GetLog()};
  engine::Image* bar = nullptr;
  engine::GameObject* human = nullptr;
  engine::GameObject* eyes = nullptr;
  engine::GameObject* mosquito = nullptr;
  game::LineOfSight* sight = nullptr;
  game::MosquitoBloodSuckingController* sucking = nullptr;
};

}  // namespace sighttest

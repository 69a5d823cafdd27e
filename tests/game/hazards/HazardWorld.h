#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameEventHandler.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "kit/locomotion/CreatureController.h"
#include "support/LogCapture.h"

namespace hazardtest {

// A hub and a mosquito (tagged "Animal", with its locomotion and sucking controllers and a
// collider); what the world records is kept with the game time it happened at.
class HazardWorld : public ::testing::Test {
 protected:
  struct Entry {
    double time;
    engine::RecordedEvent event;
  };

  HazardWorld() {
    hub = world.CreateObject("Hub")->AddComponent<game::GameEventHandler>();
    mosquito = world.CreateObject("Mosquito");
    mosquito->SetTag("Animal");
    collider = mosquito->AddComponent<engine::SphereCollider>();
    animal = mosquito->AddComponent<kit::CreatureController>();
    animal->speedSets = {{"Fly", {{"Fly", 2, 300}}}};
    sucking = mosquito->AddComponent<game::MosquitoBloodSuckingController>();
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          journal.push_back({world.GetTime().GameTime(), e});
        });
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.02) world.RunFrame(0.02);
  }

  std::vector<std::string> Names(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& e : journal) {
      if (e.event.kind == kind) out.push_back(e.event.name);
    }
    return out;
  }
  // The hub's raises of one event, by their argument text.
  std::vector<std::string> Raises(const std::string& event) const {
    std::vector<std::string> out;
    for (const auto& e : journal) {
      if (e.event.kind == "hub" && e.event.name == event) out.push_back(e.event.args.at("args"));
    }
    return out;
  }
  // The game time of the first record of this kind and name, or -1.
  double TimeOf(const std::string& kind, const std::string& name) const {
    for (const auto& e : journal) {
      if (e.event.kind == kind && e.event.name == name) return e.time;
    }
    return -1;
  }

  // Before the world: objects going down with it still publish.
  std::vector<Entry> journal;
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log{world.GetLog()};
  game::GameEventHandler* hub = nullptr;
  engine::GameObject* mosquito = nullptr;
  engine::SphereCollider* collider = nullptr;
  kit::CreatureController* animal = nullptr;
  game::MosquitoBloodSuckingController* sucking = nullptr;
};

}  // namespace hazardtest

#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "../levels/LevelFixture.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/humans/body/Human.h"
#include "game/mosquito/BloodSuckingPoint.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/mosquito/MosquitoHealthManager.h"
#include "game/ui/hud/MosquitoUIController.h"
#include "game/ui/panels/UiManager.h"

namespace mosquitotest {

// A built sequence level (50 ml needed, one human) with the mosquito's sucking controller and
// health, a camera looking at the human, and a sucking point on the human's chest. The run
// log is kept, so tests read what a tester would.
class MosquitoFixture : public leveltest::LevelFixture {
 protected:
  void Build(int levelIndex, float pointBlood = 80) {
    levels = Start(std::vector<std::string>(levelIndex + 1, "SequenceBox.json"), levelIndex);
    // The mosquito alone: reaching the need must not end the level under the test.
    levels->ClearAllObjectives();
    engine::GameObject& mosquito = sucking->GetGameObject();
    ui = mosquito.AddComponent<game::MosquitoUIController>();
    ui->FillBloodButton = world.CreateObject("FillButton");
    ui->FillBloodButton->SetActive(false);
    ui->DangerIncoming = world.CreateObject("Danger");
    ui->DangerIncoming->AddComponent<engine::Image>();
    ui->SwatIncoming = world.CreateObject("Swat");
    health = mosquito.AddComponent<game::MosquitoHealthManager>();
    auto* camObject = world.CreateObject("Cam");
    camObject->GetTransform().SetPosition({2, 1.5f, -1});
    cam = camObject->AddComponent<engine::Camera>();
    sucking->cam = cam;
    sucking->suckBloodRate = 10;
    sucking->bloodFillRate = 20;
    sucking->distanceToFocus = 5;
    humanObject = levels->GetCurrentLevel()->Humans.at(0).Get();
    humanObject->SetActive(true);
    human = humanObject->AddComponent<game::Human>();
    auto* pointObject = world.CreateObject("Chest", &humanObject->GetTransform());
    pointObject->GetTransform().SetLocalPosition({0, 1.2f, 0.2f});
    point = pointObject->AddComponent<game::BloodSuckingPoint>();
    point->HumanTransform = &humanObject->GetTransform();
    point->bloodSuckingPointForMainMosquito = &pointObject->GetTransform();
    point->BloodAvailableInPoint = pointBlood;
    human->bloodSuckingPoints.push_back(point);
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) { events.push_back(e); });
    world.RunFrame(0.02);  // Start of the new components
  }

  // Lands on the point and waits out the settling.
  void Land() {
    hub->BloodSuckingPointReached(point, point->HumanTransform.Get());
    Run(0.6);
  }

  // Frames of `dt` for `seconds`.
  void Hold(double seconds, float dt = 0.02f) {
    long frames = std::lround(seconds / dt);
    for (long i = 0; i < frames; ++i) world.RunFrame(dt);
  }

  int Count(const std::string& kind, const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += e.kind == kind && e.name == name;
    return n;
  }

  std::vector<float> Drained() const {
    std::vector<float> amounts;
    for (const auto& e : events) {
      if (e.kind == "hub" && e.name == "EOnBloodDraiedFromHuman") {
        std::string args = e.args.at("args");
        amounts.push_back(std::stof(args.substr(0, args.find(','))));
      }
    }
    return amounts;
  }

  game::LevelManager* levels = nullptr;
  game::MosquitoUIController* ui = nullptr;
  game::MosquitoHealthManager* health = nullptr;
  engine::Camera* cam = nullptr;
  engine::GameObject* humanObject = nullptr;
  game::Human* human = nullptr;
  game::BloodSuckingPoint* point = nullptr;
  std::vector<engine::RecordedEvent> events;
};

}  // namespace mosquitotest

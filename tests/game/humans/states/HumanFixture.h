#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../levels/LevelFixture.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/humans/body/Human.h"
#include "game/humans/sight/LineOfSight.h"
#include "game/humans/states/EnemyAction.h"
#include "game/humans/states/EnemyDecision.h"
#include "game/humans/states/EnemyState.h"
#include "game/humans/states/EnemyStateController.h"
#include "game/mosquito/MosquitoHealthManager.h"

namespace humanstest {

// An action that writes what it was asked into a shared journal ("start:Chase", "act:Chase").
struct JournalAction : game::EnemyAction {
  JournalAction(std::string tag, std::vector<std::string>& journal)
      : tag(std::move(tag)), journal(&journal) {}
  void StartState(game::EnemyStateController&) override { journal->push_back("start:" + tag); }
  void Act(game::EnemyStateController&) override { journal->push_back("act:" + tag); }
  std::string tag;
  std::vector<std::string>* journal;
};

// A decision with a fixed answer that counts how often it was asked.
struct FixedDecision : game::EnemyDecision {
  explicit FixedDecision(bool answer) : answer(answer) {}
  bool Decide(game::EnemyStateController&) override {
    ++asked;
    return answer;
  }
  bool answer;
  int asked = 0;
};

// The level fixture's mosquito (area, sucking controller, locomotion) with health, and one
// human in front of it: state controller, body, and eyes on a child object. The run log is
// kept. States made with MakeState live as long as the fixture.
class HumanFixture : public leveltest::LevelFixture {
 protected:
  HumanFixture() {
    health = area->GetGameObject().AddComponent<game::MosquitoHealthManager>();
    area->GetTransform().SetPosition({0, 1.5f, 1});
    humanObject = world.CreateObject("Husband");
    humanObject->SetActive(false);
    body = humanObject->AddComponent<game::Human>();
    controller = humanObject->AddComponent<game::EnemyStateController>();
    auto* eyes = world.CreateObject("Eyes", &humanObject->GetTransform());
    eyes->GetTransform().SetLocalPosition({0, 1.6f, 0});
    sight = eyes->AddComponent<game::LineOfSight>();
    controller->lineOfSight = sight;
    controller->PlayerTransform = &area->GetTransform();
    controller->AttackRadius = 2;
    _sink = world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) { events.push_back(e); });
  }
  // The world outlives this fixture's members and still reports while it goes down.
  ~HumanFixture() override {
    world.GetSystem<engine::RecorderSystem>().GetRecorder().RemoveSink(_sink);
  }

  game::EnemyState* MakeState(const std::string& name,
                              std::vector<game::EnemyAction*> actions = {}) {
    auto& state = states.emplace_back(std::make_unique<game::EnemyState>());
    state->SetAssetPath("data/humans/states/" + name + ".json");
    for (auto* action : actions) state->EnemyActions.emplace_back(action);
    return state.get();
  }
  JournalAction* Journal(const std::string& tag) {
    return static_cast<JournalAction*>(
        actions.emplace_back(std::make_unique<JournalAction>(tag, journal)).get());
  }
  FixedDecision* Answer(bool answer) {
    return static_cast<FixedDecision*>(
        decisions.emplace_back(std::make_unique<FixedDecision>(answer)).get());
  }
  static void Link(game::EnemyState* from, game::EnemyDecision* decision, game::EnemyState* onTrue,
                   game::EnemyState* onFalse) {
    from->EnemyTransitions.push_back({decision, onTrue, onFalse});
  }

  // Wakes the human (its start-up runs in the next frame).
  void Wake(int levelIndex = 4) {
    gameManager->CurrentLevel = levelIndex;
    humanObject->SetActive(true);
    world.RunFrame(0.02);
  }

  // A walkable 40 x 40 m floor (top at y = 0) centred on the origin, baked in the next frame.
  void BuildFloor() {
    auto* level = world.CreateObject("Floor");
    level->AddComponent<engine::NavMeshSurface>();
    auto* slab = world.CreateObject("Slab", &level->GetTransform());
    slab->GetTransform().SetPosition({0, -0.5f, 0});
    slab->GetTransform().SetLocalScale({40, 1, 40});
    slab->AddComponent<engine::NavMeshSource>()->kind = engine::NavSourceKind::Walkable;
  }

  int Count(const std::string& kind, const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += e.kind == kind && e.name == name;
    return n;
  }
  std::vector<std::string> StatesEntered() const {
    std::vector<std::string> entered;
    for (const auto& e : events) {
      if (e.kind == "human" && e.name == "state") entered.push_back(e.args.at("to"));
    }
    return entered;
  }

  game::MosquitoHealthManager* health = nullptr;
  engine::GameObject* humanObject = nullptr;
  game::Human* body = nullptr;
  game::EnemyStateController* controller = nullptr;
  game::LineOfSight* sight = nullptr;
  std::vector<std::string> journal;
  std::vector<engine::RecordedEvent> events;
  std::vector<std::unique_ptr<game::EnemyState>> states;
  std::vector<std::unique_ptr<game::EnemyAction>> actions;
  std::vector<std::unique_ptr<game::EnemyDecision>> decisions;

 private:
  int _sink = 0;
};

}  // namespace humanstest

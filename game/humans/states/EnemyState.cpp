/*
 * Runs a state's lists of actions and transitions against the controller passed in, which holds
 * the values that change. Entering starts the actions in list order; an update lets them act first
 * and asks the transitions afterwards.
 */
#include "game/humans/states/EnemyState.h"

#include <filesystem>

#include "game/humans/states/EnemyDecision.h"
#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemyState) {
  t.Field("EnemyActions", &EnemyState::EnemyActions);
  t.Field("EnemyTransitions", &EnemyState::EnemyTransitions);
  t.Field("SceneGizmosColor", &EnemyState::SceneGizmosColor);
}

void EnemyState::EnterState(EnemyStateController& controller) {
  for (size_t i = 0; i < EnemyActions.size(); ++i) {
    if (auto* action = EnemyActions[i].Get()) action->StartState(controller);
  }
}

void EnemyState::DoActions(EnemyStateController& controller) {
  for (size_t i = 0; i < EnemyActions.size(); ++i) {
    if (auto* action = EnemyActions[i].Get()) action->Act(controller);
  }
}

void EnemyState::CheckTransitions(EnemyStateController& controller) {
  for (size_t i = 0; i < EnemyTransitions.size(); ++i) {
    const EnemyTransition& transition = EnemyTransitions[i];
    auto* decision = transition._EnemyDecision.Get();
    // An empty decision slot skips its transition, while an empty target slot is passed on and the
    // controller ignores it.
    if (!decision) continue;
    bool answer = decision->Decide(controller);
    EnemyState* next = (answer ? transition._TrueState : transition._FalseState).Get();
    controller.TransitionToState(next, decision, answer);
  }
}

void EnemyState::UpdateState(EnemyStateController& controller) {
  DoActions(controller);
  CheckTransitions(controller);
}

// An asset whose path is empty has an empty stem too and is named "state".
std::string EnemyState::Name() const {
  std::string stem = std::filesystem::path(AssetPath()).stem().string();
  return stem.empty() ? "state" : stem;
}

}  // namespace game

/*
 * Sends the human to ThrowablePosition and reacts once on arrival. StartState clears the arrival
 * flag and sets the destination; Act then waits until the human is within stopping distance, stops
 * it and starts the looking animation.
 */
#include "game/humans/states/actions/EnemyInvestigatingSoundAction.h"

#include "game/core/GameEventHandler.h"
#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemyInvestigatingSoundAction) {}

void EnemyInvestigatingSoundAction::StartState(EnemyStateController& controller) {
  controller.CurrentAIState = EnemyAIState::InvestigatingSound;
  controller.UseStoppingDistanceFor(false);
  controller.ToggleLineOfSight(true);
  if (auto* hub = GameEventHandler::Instance.Get()) hub->HumanInvestigationStarted();
  controller.PlayVO(controller.FoundMosquito_VO.Get());
  // Left set from an earlier investigation, this would make Act return at once and skip the
  // arrival.
  controller.ReachedLastKnownPositionOfThrowable = false;
  controller.SetLocomotionSpeed(1);
  controller.SetAgentEnabled(true);
  controller.SetDestination(controller.ThrowablePosition);
  controller.ChangeUpperBodyLayerWeight(0);
  controller.DoingTask(false);
}

void EnemyInvestigatingSoundAction::Act(EnemyStateController& controller) {
  if (controller.ReachedLastKnownPositionOfThrowable) return;
  if (!controller.WithinStoppingDistance(controller.ThrowablePosition)) return;
  controller.PlayVO(controller.LostMosquito_VO.Get());
  controller.SetLocomotionSpeed(0);
  controller.SetLookingAnimation(true);
  controller.ReachedLastKnownPositionOfThrowable = true;
  // Cleared only on arrival, so EnemyHeardThrowableDecision keeps answering true during the walk.
  controller.HeardThrowable = false;
}

}  // namespace game

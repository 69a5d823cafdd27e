/*
 * Walks at half speed to the point the chase stored last and reacts once on arrival. StartState
 * clears the arrival flag and reopens the blood-sucking points; Act then waits for stopping
 * distance before it halts the human and starts the looking animation.
 */
#include "game/humans/states/actions/EnemySearchAction.h"

#include "game/humans/body/Human.h"
#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemySearchAction) {}

void EnemySearchAction::StartState(EnemyStateController& controller) {
  controller.CurrentAIState = EnemyAIState::Searching;
  controller.UseStoppingDistanceFor(false);
  controller.ReachedLastKnownPositionOfMosquito = false;
  controller.SetLocomotionSpeed(0.5f);
  controller.SetDestination(controller.LastKnownPositionOfMosquito);
  controller.ChangeUpperBodyLayerWeight(0);
  controller.DoingTask(false);
  if (auto* body = controller.HumanComponent.Get()) body->EnableAllBloodSuckingPoints();
}

void EnemySearchAction::Act(EnemyStateController& controller) {
  // Keeps the voice line and the animation from starting again on each later call.
  if (controller.ReachedLastKnownPositionOfMosquito) return;
  if (!controller.WithinStoppingDistance(controller.LastKnownPositionOfMosquito)) return;
  controller.PlayVO(controller.LostMosquito_VO.Get());
  controller.SetLocomotionSpeed(0);
  controller.SetLookingAnimation(true);
  controller.ReachedLastKnownPositionOfMosquito = true;
}

}  // namespace game

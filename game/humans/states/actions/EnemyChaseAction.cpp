/*
 * Runs the chasing state. StartState sets full locomotion speed, turns sight on, tells the event
 * hub and closes the blood-sucking points; each Act then moves the destination to the mosquito's
 * current floor point.
 */
#include "game/humans/states/actions/EnemyChaseAction.h"

#include "game/core/GameEventHandler.h"
#include "game/humans/body/Human.h"
#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemyChaseAction) {}

void EnemyChaseAction::StartState(EnemyStateController& controller) {
  controller.CurrentAIState = EnemyAIState::Chasing;
  controller.UseStoppingDistanceFor(true);
  controller.ToggleLineOfSight(true);
  controller.SetLocomotionSpeed(1);
  controller.ChangeUpperBodyLayerWeight(1);
  controller.PlayVO(controller.FoundMosquito_VO.Get());
  if (auto* hub = GameEventHandler::Instance.Get()) hub->HumanDetectedMosquito();
  controller.DoingTask(false);
  if (auto* body = controller.HumanComponent.Get()) body->DisableAllBloodSuckingPoints();
}

void EnemyChaseAction::Act(EnemyStateController& controller) {
  ChasePlayer(controller);
}

void EnemyChaseAction::ChasePlayer(EnemyStateController& controller) {
  engine::Vec3 point;
  // With no floor point found, the previous destination and last known position both stay in
  // force.
  if (!controller.GetNavMeshPointBelowPlayer(point)) return;
  controller.SetDestination(point);
  // EnemySearchAction walks to this point, so it has to follow every new destination.
  controller.LastKnownPositionOfMosquito = point;
}

}  // namespace game

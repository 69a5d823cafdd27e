/*
 * Runs the attacking state. StartState halts the human, ends any task and closes the blood-sucking
 * points; after that each Act turns towards the mosquito first and then either swings or lets time
 * build up. TimeAfterAttack on the controller carries the wait from one call to the next.
 */
#include "game/humans/states/actions/EnemyAttackAction.h"

#include "engine/core/World.h"
#include "game/humans/body/Human.h"
#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemyAttackAction) {}

void EnemyAttackAction::StartState(EnemyStateController& controller) {
  // Full from the start, so the first swing comes in the state's first frame.
  controller.TimeAfterAttack = 3;
  controller.CurrentAIState = EnemyAIState::Attacking;
  controller.UseStoppingDistanceFor(true);
  controller.StandStill();
  controller.SetLocomotionSpeed(0);
  controller.DoingTask(false);
  if (auto* body = controller.HumanComponent.Get()) body->DisableAllBloodSuckingPoints();
}

void EnemyAttackAction::Act(EnemyStateController& controller) {
  LookAtMosquito(controller);
  AttackAfterTime(controller);
}

void EnemyAttackAction::LookAtMosquito(EnemyStateController& controller) {
  _dirVector = controller.TurnTowardsMosquito();
}

void EnemyAttackAction::AttackAfterTime(EnemyStateController& controller) {
  // The swinging call adds no time of its own. With TimeBetweenAttacks at 2 and frames of 0.5 s,
  // four calls after a swing fill the clock and the fifth swings.
  if (controller.TimeAfterAttack >= controller.TimeBetweenAttacks) {
    controller.TimeAfterAttack = 0;
    controller.SetAttackingAnimation();
    controller.PlayVO(controller.AttackedMosquito_VO.Get());
    controller.PlayWeaponVFX();
  } else {
    controller.TimeAfterAttack += controller.GetWorld().GetTime().DeltaTime();
  }
}

}  // namespace game

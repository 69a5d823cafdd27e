/*
 * Times a search by being asked: false answers add the frame time to CurrentSearchingTime, the
 * true one resets it and ends the looking animation.
 */
#include "game/humans/states/decisions/EnemySearchCompleted.h"

#include "engine/core/World.h"
#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemySearchCompleted) {}

bool EnemySearchCompleted::Decide(EnemyStateController& controller) {
  return IsSearchingCompleted(controller);
}

bool EnemySearchCompleted::IsSearchingCompleted(EnemyStateController& controller) const {
  // From zero with frames of 0.5 s, the eleventh call answers true.
  if (controller.CurrentSearchingTime >= kSearchTime) {
    controller.CurrentSearchingTime = 0;
    controller.SetLookingAnimation(false);
    return true;
  }
  controller.CurrentSearchingTime += controller.GetWorld().GetTime().DeltaTime();
  return false;
}

}  // namespace game

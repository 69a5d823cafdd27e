/*
 * Passes the hit event, registered by name, to the human's state controller; with no controller
 * set, the event is dropped.
 */
#include "game/humans/HumanEventHandler.h"

#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(HumanEventHandler) {
  t.Field("enemyAi", &HumanEventHandler::enemyAi);
  t.Method("OnHitByHuman", &HumanEventHandler::OnHitByHuman);
}

void HumanEventHandler::OnHitByHuman() {
  if (auto* controller = enemyAi.Get()) controller->OnHitByHuman();
}

}  // namespace game

/*
 * Registers a transition's three references by name: the decision and the state for each of its
 * two answers.
 */
#include "game/humans/states/EnemyTransition.h"

#include "game/humans/states/EnemyDecision.h"
#include "game/humans/states/EnemyState.h"

namespace game {

SKEETER_DESCRIBE_RECORD(EnemyTransition) {
  r.Field("_EnemyDecision", &EnemyTransition::_EnemyDecision);
  r.Field("_TrueState", &EnemyTransition::_TrueState);
  r.Field("_FalseState", &EnemyTransition::_FalseState);
}

}  // namespace game

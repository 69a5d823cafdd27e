#pragma once

#include "engine/core/Field.h"
#include "engine/core/Ref.h"

namespace game {

class EnemyDecision;
class EnemyState;

// A decision and the state to go to when it answers true, and when it answers false.
struct EnemyTransition {
  SKEETER_RECORD(EnemyTransition)
  engine::Ref<EnemyDecision> _EnemyDecision;
  engine::Ref<EnemyState> _TrueState;
  engine::Ref<EnemyState> _FalseState;
};

}  // namespace game

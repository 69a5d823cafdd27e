#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/humans/states/EnemyAction.h"
#include "game/humans/states/EnemyTransition.h"

namespace game {

class EnemyStateController;

// A state of a human's behaviour: the actions it runs and the transitions it checks.
class EnemyState : public engine::Asset {
  SKEETER_TYPE(EnemyState, engine::Asset)

 public:
  std::vector<engine::Ref<EnemyAction>> EnemyActions;
  std::vector<EnemyTransition> EnemyTransitions;
  engine::Color SceneGizmosColor{0.5f, 0.5f, 0.5f, 1};

  void EnterState(EnemyStateController& controller);
  void DoActions(EnemyStateController& controller);
  // Walks every transition of this state, even after one of them has changed the
  // controller's state, so several may fire in a frame and the last one to fire wins.
  void CheckTransitions(EnemyStateController& controller);
  void UpdateState(EnemyStateController& controller);

  // The file's name without folder and extension ("Chase"), for the run log.
  std::string Name() const;
};

}  // namespace game

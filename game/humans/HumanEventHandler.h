#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class EnemyStateController;

// Sits next to a human's animator (a child of the human) and hands the attack clip's
// striking-frame event on to the human's controller.
class HumanEventHandler : public engine::Component {
  SKEETER_TYPE(HumanEventHandler, engine::Component)

 public:
  engine::Ref<EnemyStateController> enemyAi;

  void OnHitByHuman();
};

}  // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class EnemyAi;

// The weapon in an EnemyAi human's hand. Its trigger reports contacts but a blow is decided
// by the human's reach, so a touch does nothing.
class EnemyWeapon : public engine::Component {
  SKEETER_TYPE(EnemyWeapon, engine::Component)

 public:
  engine::Ref<EnemyAi> enemyAi;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

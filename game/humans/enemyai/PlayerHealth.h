#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// The player's side of an EnemyAi blow: shows the damage overlay.
class PlayerHealth : public engine::Component {
  SKEETER_TYPE(PlayerHealth, engine::Component)

 public:
  engine::Ref<engine::GameObject> DamagePanel;

  void GetHitByHuman();
};

}  // namespace game

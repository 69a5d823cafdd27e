#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/powerups/PowerupType.h"

namespace engine {
class Collider;
}

namespace game {

class MosquitoHealthManager;

// A powerup pick-up in the level: flying through it starts its powerup, every time (it is
// not used up). A HealPotion trigger is a heal zone instead: each physics step the mosquito
// stays inside heals it, and leaving ends the healing.
class PowerupTrigger : public engine::Component {
  SKEETER_TYPE(PowerupTrigger, engine::Component)

 public:
  static constexpr float kZoneHeal = 0.1f;

  PowerupType myType = PowerupType::Shield;
  engine::Ref<MosquitoHealthManager> healthManager;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(const engine::Ref<engine::Collider>& other) override;

 private:
  bool _healing = false;
};

}  // namespace game

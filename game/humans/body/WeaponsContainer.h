#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// The weapon models in a human's hand, indexed by EnemyWeaponType, and the fire torch's flame.
class WeaponsContainer : public engine::Component {
  SKEETER_TYPE(WeaponsContainer, engine::Component)

 public:
  std::vector<engine::Ref<engine::GameObject>> Weapons;
  // Shown at a blow of the fire torch; it has to end itself (DelayDestory, or a non-looping
  // effect that switches itself off).
  engine::Ref<engine::GameObject> SprayVFX;

  // Shows that weapon; the others keep whatever the data gave them.
  void ActivateWeapon(int index);
  void PlayWeaponVFX(int index);

 private:
  engine::GameObject* WeaponAt(int index) const;
};

}  // namespace game

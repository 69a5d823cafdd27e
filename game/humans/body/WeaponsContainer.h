#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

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
  // Keeps the flame (which sprays along its forward) turned to the target while it shows, so
  // a blow of the torch is seen to go at the mosquito whatever the arm's pose.
  void AimSpray(engine::Transform* target);

 protected:
  void LateUpdate() override;

 private:
  engine::GameObject* WeaponAt(int index) const;
  void TurnSprayTo(engine::Vec3 target);

  engine::Ref<engine::Transform> _aim;
};

}  // namespace game

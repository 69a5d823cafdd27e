/*
 * Shows weapon models by index and controls the flame effect, including where it points.
 * ActivateWeapon and PlayWeaponVFX act once per call, whereas AimSpray stores a target that
 * LateUpdate keeps following while the flame is active.
 */
#include "game/humans/body/WeaponsContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/EnemyWeaponType.h"
#include "game/core/RunLog.h"

namespace game {

SKEETER_REGISTER(WeaponsContainer) {
  t.Field("Weapons", &WeaponsContainer::Weapons);
  t.Field("SprayVFX", &WeaponsContainer::SprayVFX);
  t.Method("ActivateWeapon", &WeaponsContainer::ActivateWeapon);
  t.Method("PlayWeaponVFX", &WeaponsContainer::PlayWeaponVFX);
}

// Gives null both for an index outside the list and for an empty slot, so callers need one test.
engine::GameObject* WeaponsContainer::WeaponAt(int index) const {
  if (index < 0 || index >= static_cast<int>(Weapons.size())) return nullptr;
  return Weapons[static_cast<size_t>(index)].Get();
}

void WeaponsContainer::ActivateWeapon(int index) {
  engine::GameObject* weapon = WeaponAt(index);
  if (!weapon) {
    // An index below the logged count means the slot exists but is empty.
    GetWorld().GetLog().Warning("WeaponsContainer '{}': no weapon at index {} (it holds {})",
                                GetGameObject().Name(), index, Weapons.size());
    return;
  }
  weapon->SetActive(true);
  // The index is read as an EnemyWeaponType, so the order of Weapons has to follow that enum.
  RunLog(*this, "human", "weapon",
         {{"weapon", EnumName(static_cast<EnemyWeaponType>(index))}, {"object", weapon->Name()}});
}

void WeaponsContainer::PlayWeaponVFX(int index) {
  if (index != static_cast<int>(EnemyWeaponType::FireTorch) || !SprayVFX) return;
  // Restarting the object restarts its effect for each blow.
  SprayVFX->SetActive(false);
  SprayVFX->SetActive(true);
}

void WeaponsContainer::AimSpray(engine::Transform* target) {
  // A null target is stored too: it ends the following and leaves the flame at its last rotation.
  _aim = target;
  if (target) TurnSprayTo(target->Position());
}

void WeaponsContainer::LateUpdate() {
  engine::GameObject* flame = SprayVFX.Get();
  engine::Transform* target = _aim.Get();
  // Repeated each frame because the direction runs from flame to target, and either may have moved
  // since AimSpray.
  if (flame && target && flame->ActiveInHierarchy()) TurnSprayTo(target->Position());
}

void WeaponsContainer::TurnSprayTo(engine::Vec3 target) {
  engine::GameObject* flame = SprayVFX.Get();
  if (!flame) return;
  engine::Transform& t = flame->GetTransform();
  engine::Vec3 to = target - t.Position();
  // With the target almost on the flame there is no direction to normalize, so the old rotation
  // stays.
  if (glm::length(to) > 1e-4f) t.SetRotation(engine::LookRotation(glm::normalize(to)));
}

}  // namespace game

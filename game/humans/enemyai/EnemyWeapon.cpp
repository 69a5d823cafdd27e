/*
 * Registers the weapon's link to its EnemyAi; trigger contacts are received and ignored.
 */
#include "game/humans/enemyai/EnemyWeapon.h"

#include "game/humans/enemyai/EnemyAi.h"

namespace game {

SKEETER_REGISTER(EnemyWeapon) {
  t.Field("enemyAi", &EnemyWeapon::enemyAi);
}

void EnemyWeapon::OnTriggerEnter(engine::Collider& other) {
  (void)other;
}

}  // namespace game

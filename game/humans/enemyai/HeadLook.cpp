/*
 * Registers the animator and EnemyAi links by name; no behaviour runs here.
 */
#include "game/humans/enemyai/HeadLook.h"

#include "engine/anim/Animator.h"
#include "game/humans/enemyai/EnemyAi.h"

namespace game {

SKEETER_REGISTER(HeadLook) {
  t.Field("animator", &HeadLook::animator);
  t.Field("enemyAi", &HeadLook::enemyAi);
}

}  // namespace game

/*
 * Each switch-on schedules one delayed call that destroys the object or switches it off, so with
 * OnlyDeactivate the wait starts afresh at the next switch-on.
 */
#include "game/core/DelayDestory.h"

#include "engine/core/World.h"

namespace game {

SKEETER_REGISTER(DelayDestory) {
  t.Field("waitToDestroy", &DelayDestory::waitToDestroy);
  t.Field("OnlyDeactivate", &DelayDestory::OnlyDeactivate);
  t.Method("Destroywithwait", &DelayDestory::Destroywithwait);
}

void DelayDestory::OnEnable() {
  Invoke(&DelayDestory::Destroywithwait, waitToDestroy);
}

void DelayDestory::OnDestroy() {
  // A call still pending must not reach a destroyed component.
  CancelInvoke(&DelayDestory::Destroywithwait);
}

void DelayDestory::Destroywithwait() {
  if (OnlyDeactivate) {
    GetGameObject().SetActive(false);
  } else {
    GetWorld().Destroy(&GetGameObject());
  }
}

}  // namespace game

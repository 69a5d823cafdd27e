/*
 * Sends each listed door leaf to its open or closed local rotation, by tween or in one step. The
 * one-argument OpenDoor forwards to the two-argument one with the tween on, and that one ends in
 * LogChange, which keeps the last requested direction in _open.
 */
#include "game/levels/props/DoorOpenClose.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/RunLog.h"

namespace game {

SKEETER_REGISTER(DoorOpenClose) {
  t.Field("DoorsToOpenClose", &DoorOpenClose::DoorsToOpenClose);
  // OpenDoor is overloaded, so the cast is needed to pick the one-argument version.
  t.Method("OpenDoor", static_cast<void (DoorOpenClose::*)(bool)>(&DoorOpenClose::OpenDoor));
  t.Method("OpenDoorTest", &DoorOpenClose::OpenDoorTest);
}

void DoorOpenClose::OpenDoor(bool open) {
  OpenDoor(open, false);
}

void DoorOpenClose::OpenDoor(bool open, bool withoutTween) {
  for (const auto& door : DoorsToOpenClose) {
    auto* leaf = door.doorObject.Get();
    if (!leaf) continue;
    engine::Vec3 target = open ? door.DoorOpenRot : door.DoorCloseRot;
    // A swing in progress gives way to the newest request.
    engine::KillTweens(*leaf);
    if (withoutTween) {
      leaf->SetLocalEulerAngles(target);
    } else {
      engine::DoLocalRotate(*leaf, target, kSwingSeconds);
    }
  }
  LogChange(open, withoutTween);
}

void DoorOpenClose::LogChange(bool open, bool withoutTween) {
  // An empty optional equals neither true nor false, so the first call is logged even if it
  // closes. Repeated requests still move the leaves but add no log entry.
  if (_open == open) return;
  _open = open;
  RunLog(*this, "door", open ? "opened" : "closed", {{"door", Name()}, {"tween", !withoutTween}});
}

}  // namespace game

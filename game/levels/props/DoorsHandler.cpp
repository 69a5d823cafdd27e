/*
 * Prepares the doors for the level the game manager reports. CloseAllDoors and OpenAllDoors go
 * through SetAll and snap the doors without a tween, while the level's own doors swing open. Awake
 * puts the handler into the static instance reference.
 */
#include "game/levels/props/DoorsHandler.h"

#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/RunLog.h"
#include "game/levels/props/DoorOpenClose.h"

namespace game {

engine::Ref<DoorsHandler> DoorsHandler::instance;

SKEETER_REGISTER(DoorsHandler) {
  t.Field("AllDoors", &DoorsHandler::AllDoors);
  t.Field("levelDoors", &DoorsHandler::levelDoors);
  t.Method("OpenLvlDoors", &DoorsHandler::OpenLvlDoors);
  t.Method("CloseAllDoors", &DoorsHandler::CloseAllDoors);
  t.Method("OpenAllDoors", &DoorsHandler::OpenAllDoors);
}

void DoorsHandler::Awake() {
  instance = this;
}

void DoorsHandler::OpenLvlDoors() {
  // Closing must come first: a doorway in both lists is snapped shut and then swings open, whereas
  // the other order would leave it shut.
  CloseAllDoors();
  auto* manager = GameManager::Instance.Get();
  // With no manager the level counts as 0, so the first entry's doors open.
  int level = manager ? manager->CurrentLevel : 0;
  // With three entries, levels 0 to 2 pass; -1 or 3 is logged and all doors stay shut.
  if (level < 0 || level >= static_cast<int>(levelDoors.size())) {
    RunLog(*this, "door", "level-without-doors", {{"level", level}});
    return;
  }
  for (const auto& door : levelDoors[level].DoorsToOpen) {
    if (auto* d = door.Get()) d->OpenDoor(true);
  }
}

void DoorsHandler::CloseAllDoors() {
  SetAll(false);
}

void DoorsHandler::OpenAllDoors() {
  SetAll(true);
}

void DoorsHandler::SetAll(bool open) {
  for (const auto& door : AllDoors) {
    if (auto* d = door.Get()) d->OpenDoor(open, true);
  }
}

}  // namespace game

/*
 * Switches a task's highlight and trigger volume, and passes a completion on to LevelManager only
 * while this object belongs to the current task. LevelManager turns both on when the task's turn
 * comes.
 */
#include "game/levels/TaskObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/levels/LevelManager.h"

namespace game {

SKEETER_REGISTER(TaskObject) {
  t.Field("ParticleVFX", &TaskObject::ParticleVFX);
  t.Field("Trigger", &TaskObject::Trigger);
  t.Method("ToggleParticleVFX", &TaskObject::ToggleParticleVFX);
  t.Method("ToggleTrigger", &TaskObject::ToggleTrigger);
  t.Method("CompleteTask", &TaskObject::CompleteTask);
}

void TaskObject::ToggleParticleVFX(bool status) {
  if (auto* vfx = ParticleVFX.Get()) vfx->SetActive(status);
}

void TaskObject::ToggleTrigger(bool status) {
  if (auto* trigger = Trigger.Get()) trigger->SetEnabled(status);
}

// After the last task GetCurrentTaskObject returns null, which never equals this object, so late
// visits are ignored as well.
void TaskObject::CompleteTask() {
  auto* manager = LevelManager::Instance.Get();
  if (!manager) return;
  // A later task's object (a pickable taken early) must not do the task that is current.
  if (manager->GetCurrentTaskObject() != this) {
    GetWorld().GetLog().Info("TaskObject '{}': not the current task; ignored", Name());
    return;
  }
  manager->CompleteTask();
}

}  // namespace game
